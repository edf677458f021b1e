#pragma once

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>

namespace orvelle {

// A failed lesson's reason as the queue file keeps it: in English, whatever the user's language,
// since the command line reads the file too. The screens translate it as they show it (shown()).
// Why a lesson fetch failed, in the words shown on the failed task.
struct DownloadError
{
    enum class Kind
    {
        Segment,
        EmptySegment,
        Cancelled,
        QualityUnavailable,
        NoSegments,
        Storage
    };
    Kind kind = Kind::Storage;
    qint64 index = 0;  // Segment, EmptySegment
    qint64 status = 0; // Segment: the HTTP status, 0 for a part that cannot be opened, -1 without an answer

    friend bool operator==(const DownloadError&, const DownloadError&) = default;

    [[nodiscard]] QString description() const
    {
        switch (kind) {
        case Kind::Segment:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "Part %1 failed (HTTP %2).")).arg(index).arg(status);
        case Kind::EmptySegment:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "Part %1 came back empty.")).arg(index);
        case Kind::Cancelled:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "Cancelled."));
        case Kind::QualityUnavailable:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "This lesson is no longer published on the CDN."));
        case Kind::NoSegments:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "The CDN answered but held no video parts."));
        case Kind::Storage:
            return QString::fromUtf8(QT_TRANSLATE_NOOP("orvelle::DownloadError", "Not enough space to save this lesson."));
        }
        return {};
    }

    // A stored reason in the user's language: looked up with its numbers as placeholders, which go
    // back in place (every reason a lesson can fail with is in the catalogue under this context).
    // One the catalogue does not know (a transport's own words) stays as it is.
    [[nodiscard]] static QString shown(const QString& stored)
    {
        static const QRegularExpression number(QStringLiteral("\\d+"));
        QString pattern;
        QStringList numbers;
        qsizetype from = 0;
        for (auto it = number.globalMatch(stored); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            numbers << match.captured();
            pattern += stored.mid(from, match.capturedStart() - from) + QLatin1Char('%') + QString::number(numbers.size());
            from = match.capturedEnd();
        }
        pattern += stored.mid(from);
        const QByteArray source = pattern.toUtf8();
        QString translated = QCoreApplication::translate("orvelle::DownloadError", source.constData());
        if (translated == pattern)
            return stored;
        for (const QString& each : std::as_const(numbers))
            translated = translated.arg(each);
        return translated;
    }

    // What a failed lesson's row says: a part's failure (as description() words it, the way the
    // queue file keeps it) in plain words with what to do, the rest as shown() words them.
    [[nodiscard]] static QString plain(const QString& stored)
    {
        static const QRegularExpression segment(QStringLiteral("^Part (\\d+) failed \\(HTTP (-?\\d+)\\)\\.$"));
        const QRegularExpressionMatch match = segment.match(stored);
        if (!match.hasMatch())
            return shown(stored);
        const QString part = match.captured(1);
        const qint64 code = match.captured(2).toLongLong();
        if (code < 0)
            return QCoreApplication::translate(
                       "orvelle::DownloadError",
                       "The download stopped at part %1: the server did not answer. Check the network connection, then retry it.")
                .arg(part);
        if (code == 0)
            return QCoreApplication::translate("orvelle::DownloadError",
                                               "The download stopped at part %1: the part could not be read back from the disk. Retry it.")
                .arg(part);
        if (code < 500)
            return QCoreApplication::translate("orvelle::DownloadError",
                                               "The download stopped at part %1: the server turned it down (HTTP %2). Retry it later.")
                .arg(part)
                .arg(code);
        return QCoreApplication::translate("orvelle::DownloadError",
                                           "The download stopped at part %1: the server answered with an error (HTTP %2). Retry it later.")
            .arg(part)
            .arg(code);
    }
};

} // namespace orvelle
