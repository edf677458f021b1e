#pragma once

#include "Lesson.h"

#include <QList>

namespace orvelle {

// A course folder of the library with its lessons in course order.
struct Course
{
    // "folder:" + role + "|" + course folder in lower case.
    QString id;
    QString title;
    QString role;
    QString category;
    std::optional<QDateTime> date;
    QList<Lesson> lessons;
    QString thumb;

    friend bool operator==(const Course&, const Course&) = default;
};

} // namespace orvelle

Q_DECLARE_TYPEINFO(orvelle::Course, Q_RELOCATABLE_TYPE);
