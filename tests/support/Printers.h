/*
 * Overloads of the PrintTo hook that GoogleTest looks up by argument type, so a failed comparison
 * shows Qt values as text.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << ']';
}

inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << t.toString(Qt::ISODateWithMs).toStdString();
}

// Cut after 200 bytes, though the count is of the whole array: "(5000 bytes)" follows 200 shown.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << (bytes.size() > 200 ? bytes.left(200).toStdString() + "…" : bytes.toStdString()) << "\" (" << bytes.size() << " bytes)";
}
