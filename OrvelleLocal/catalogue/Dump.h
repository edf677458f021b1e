#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvelle {

// The site's course dump, decoded forgivingly: only bytes that are not JSON, or a top level that
// is not an object, fail; every missing or mistyped value takes its default, and a list with one
// bad element is empty.
struct Dump
{
    struct Tag
    {
        QString name;
    };
    struct Video
    {
        QString uuid, title, role = QStringLiteral("all");
        qint64 tId = 0, durSec = 0;
        double rDate = 0;
        QString tSS;
    };
    struct Commentary
    {
        QString uuid, role = QStringLiteral("all");
        qint64 tId = 0, durSec = 0;
        double rDate = 0;
        QString tSS, staff, yourChampion, theirChampion;
        qint64 k = 0, d = 0, a = 0;
    };
    struct Course
    {
        QString uuid, title, role = QStringLiteral("all");
        double rDate = 0;
        QStringList tags;
        QString courseImage, courseImage2, courseImage3;
    };
    struct CourseEntry
    {
        // The lessons of every chapter, in order (chapter titles are not kept).
        QList<QStringList> chapters;
    };

    QString seasonLabel;
    QString patchVal;
    QList<Tag> tagInfo;
    QList<Video> videos;
    QList<Commentary> commentaries;
    QList<Course> courses;
    QMap<QString, CourseEntry> videosToCourses;

    [[nodiscard]] static std::optional<Dump> decode(const QByteArray& bytes);
};

} // namespace orvelle
