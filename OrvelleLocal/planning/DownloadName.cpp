#include "DownloadName.h"

#include <QRegularExpression>

namespace orvelle {

namespace {

constexpr auto patternOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// Compiled once, on first use; QRegularExpression is safe to match from several threads.
const QRegularExpression& legacyPattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(.*?)\s*\[([a-z0-9]{6,12})\]\s*(\d{3,4}p)$)"), patternOptions);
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

bool isAsciiSpace(QChar c)
{
    return c == QLatin1Char(' ');
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode() | 0x20;
    return isAsciiDigit(c) || (u >= u'a' && u <= u'z');
}

QString trimmedOr(QStringView group, QStringView whole)
{
    const QStringView t = group.trimmed();
    return (t.isEmpty() ? whole : t).toString();
}

// The two patterns matched by hand for names of printable ASCII, which is nearly every lesson file:
// the same results as the regex engine at a fraction of its cost. Returns false for other names.
// Rendition labels repeat across a library; sharing one string per label saves an allocation a file.
QString labelText(QStringView label)
{
    static const QString common[] = {QStringLiteral("2160p"), QStringLiteral("1440p"), QStringLiteral("1080p"),
                                     QStringLiteral("720p"),  QStringLiteral("480p"),  QStringLiteral("360p")};
    for (const QString& known : common) {
        if (label.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    return label.toString().toLower();
}

// Fills `result` (title left empty when the name fits no form) or returns false for other names.
bool parseAscii(QStringView base, DownloadName& result)
{
    for (QChar c : base) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            return false;
    }
    const qsizetype n = base.size();
    if (n < 4 || (base.back() != QLatin1Char('p') && base.back() != QLatin1Char('P')))
        return true;
    qsizetype labelStart = n - 1;
    while (labelStart > 0 && n - 1 - labelStart < 5 && isAsciiDigit(base[labelStart - 1]))
        --labelStart;
    const qsizetype digits = n - 1 - labelStart;
    if (digits < 3 || digits > 4 || (labelStart > 0 && isAsciiDigit(base[labelStart - 1])))
        return true;

    // "{title} [{id}] {label}": optional spaces, "]", six to twelve letters or digits, "[".
    qsizetype close = labelStart;
    while (close > 0 && isAsciiSpace(base[close - 1]))
        --close;
    if (close > 0 && base[close - 1] == QLatin1Char(']')) {
        qsizetype open = close - 1;
        while (open > 0 && isAsciiAlnum(base[open - 1]) && close - 1 - open < 13)
            --open;
        const qsizetype idLength = close - 1 - open;
        if (open > 0 && base[open - 1] == QLatin1Char('[') && idLength >= 6 && idLength <= 12) {
            result.title = trimmedOr(base.first(open - 1), base);
            result.id = base.sliced(open, idLength).toString().toLower();
            result.quality = labelText(base.sliced(labelStart));
            return true;
        }
    }

    // "{number} - {title} {label}": at least one space before the label, after the hyphen.
    qsizetype at = 0;
    while (at < n && isAsciiDigit(base[at]))
        ++at;
    if (at == 0)
        return true;
    const QStringView number = base.first(at);
    while (at < n && isAsciiSpace(base[at]))
        ++at;
    if (at >= n || base[at] != QLatin1Char('-'))
        return true;
    const qsizetype afterHyphen = at + 1;
    if (labelStart - 1 < afterHyphen || !isAsciiSpace(base[labelStart - 1]))
        return true;
    result.title = trimmedOr(base.sliced(afterHyphen, labelStart - afterHyphen), base);
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    if (ok)
        result.number = value;
    result.quality = labelText(base.sliced(labelStart));
    return true;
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
    static const QSet<QString> set{QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("mov"), QStringLiteral("ts"),
                                   QStringLiteral("m2ts")};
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
    DownloadName result;
    if (!parseAscii(base, result))
        return parseWithPatterns(fileName);
    if (result.title.isEmpty())
        result.title = base.toString();
    return result;
}

DownloadName DownloadName::parseWithPatterns(QStringView fileName)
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
            result.quality = labelText(m.capturedView(3));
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
            result.quality = labelText(m.capturedView(3));
        }
    }
    return result;
}

} // namespace orvelle
