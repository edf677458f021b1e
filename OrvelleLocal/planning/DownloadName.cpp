#include "DownloadName.h"

#include <QRegularExpression>

namespace orvelle {

namespace {

constexpr auto patternOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// Compiled once, on first use; QRegularExpression is safe to match from several threads.
const QRegularExpression& legacyPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(.*?)\s*\[([a-z0-9]{6,12})\]\s*(\d{3,4}p)$)"),
                                       patternOptions);
    return re;
}

const QRegularExpression& numberedPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d+)\s*-\s*(.*)\s+(\d{3,4}p)$)"), patternOptions);
    return re;
}

// Both patterns end in a rendition label ("\d{3,4}p"); names without one skip the regex engine.
// A trailing line feed is left to the engine, since "$" also matches before it.
bool mayCarryLabel(QStringView base)
{
    const qsizetype n = base.size();
    if (n == 0)
        return false;
    if (base.back() == QLatin1Char('\n'))
        return true;
    if (n < 4 || (base.back() != QLatin1Char('p') && base.back() != QLatin1Char('P')))
        return false;
    return base[n - 2].isDigit() && base[n - 3].isDigit() && base[n - 4].isDigit();
}

QString trimmedOr(QStringView group, QStringView whole)
{
    const QStringView t = group.trimmed();
    return (t.isEmpty() ? whole : t).toString();
}

} // namespace

QStringView DownloadName::extension(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    return fileName.mid(dot + 1);
}

QStringView DownloadName::baseName(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return fileName;
    return fileName.left(dot);
}

const QSet<QString>& DownloadName::playableExtensions()
{
    static const QSet<QString> set{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"),
                                   QStringLiteral("ts"), QStringLiteral("m2ts")};
    return set;
}

bool DownloadName::isPlayable(QStringView fileName)
{
    const QStringView ext = extension(fileName);
    if (ext.isEmpty() || ext.size() > 4)
        return false;
    for (const QString& known : playableExtensions()) {
        if (ext.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

DownloadName DownloadName::parse(QStringView fileName)
{
    const QStringView base = baseName(fileName);
    DownloadName result{base.toString(), std::nullopt, std::nullopt, std::nullopt};
    if (!mayCarryLabel(base))
        return result;

    if (base.contains(QLatin1Char('['))) {
        const auto m = legacyPattern().match(base);
        if (m.hasMatch() && m.hasCaptured(1) && m.hasCaptured(2) && m.hasCaptured(3)) {
            result.title = trimmedOr(m.capturedView(1), base);
            result.id = m.capturedView(2).toString().toLower();
            result.quality = m.capturedView(3).toString().toLower();
            return result;
        }
    }
    if (base.front().isDigit()) {
        const auto m = numberedPattern().match(base);
        if (m.hasMatch() && m.hasCaptured(1) && m.hasCaptured(2) && m.hasCaptured(3)) {
            result.title = trimmedOr(m.capturedView(2), base);
            bool ok = false;
            const QStringView digits = m.capturedView(1);
            const qint64 value = digits.toLongLong(&ok);
            // Only plain 0-9 digits count; other scripts' digits leave the number absent.
            bool ascii = true;
            for (QChar c : digits)
                ascii = ascii && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (ok && ascii)
                result.number = value;
            result.quality = m.capturedView(3).toString().toLower();
        }
    }
    return result;
}

} // namespace orvelle
