/*
 * Builds a playlist's address and measures a playlist's text. listing walks the lines, passes each
 * "#EXTINF:" value to duration and each part's address to partNumber, and adds up parts and
 * seconds. It is all or nothing: one unreadable duration or one part out of sequence yields no
 * listing instead of a partial sum.
 */
#include "HlsManifest.h"

#include <QUrl>

#include <cmath>

namespace orvelle {

namespace {

QStringView trimmedSpacesAndTabs(QStringView text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.sliced(start, end - start);
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace

std::optional<QString> HlsManifest::url(const QString& base, const QString& uuid, qint64 qualityId)
{
    // The base and uuid are joined with nothing between them, so a separating slash must already
    // be in the base.
    const QString text = base + uuid + QStringLiteral("/HIDDEN") + QString::number(qualityId) + QStringLiteral(".m3u8");
    // Strict mode refuses malformed text instead of repairing it, which matters because the text
    // itself is returned, not the parsed form.
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty())
        return std::nullopt;
    return text;
}

std::optional<double> HlsManifest::duration(QStringView value)
{
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    const QStringView number = trimmedSpacesAndTabs(comma < 0 ? value : value.first(comma));
    if (number.isEmpty())
        return std::nullopt;
    // A plain decimal number only: digits, one point, an optional sign and exponent.
    for (QChar c : number) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('+') &&
            c != QLatin1Char('e') && c != QLatin1Char('E'))
            return std::nullopt;
    }
    bool ok = false;
    const double d = number.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d <= 0)
        return std::nullopt;
    return d;
}

std::optional<qint64> HlsManifest::partNumber(QStringView uri)
{
    // The query goes first, so that a slash inside it is not taken for the last path separator.
    const qsizetype query = uri.indexOf(QLatin1Char('?'));
    QStringView path = query < 0 ? uri : uri.first(query);
    const QStringView name = path.sliced(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString lower = name.toString().toLower();
    if (!lower.startsWith(QLatin1String("hidden")) || !lower.endsWith(QLatin1String(".ts")) || lower.size() < 9)
        return std::nullopt;
    // Six characters of "hidden" and three of ".ts" come off: "hidden12-3.ts" leaves "12-3", whose
    // second piece, 3, is the part number. The size test above keeps this length from going
    // negative.
    const QStringList pieces = lower.mid(6, lower.size() - 9).split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    for (QChar c : pieces[0]) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    for (QChar c : pieces[1]) {
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = pieces[1].toLongLong(&ok);
    // Digits too large for 64 bits clear ok and give nothing.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<HlsManifest::Listing> HlsManifest::listing(const QString& text)
{
    bool header = false;
    // An "#EXTINF:" waiting for its part (pendingSet), and its duration when readable.
    bool pendingSet = false;
    bool pendingValid = false;
    double pending = 0;
    qint64 parts = 0;
    double seconds = 0;
    qsizetype start = 0;
    // Runs one step past the end so that a last line without a break is handled too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QStringView line = trimmedSpacesAndTabs(QStringView(text).sliced(start, i - start));
        // CR LF is one break.
        if (i < text.size() && text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive)) {
            header = true;
        } else if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            const auto d = duration(line.sliced(8));
            pendingValid = d.has_value();
            pending = d.value_or(0);
            pendingSet = true;
        } else if (line.startsWith(QLatin1Char('#'))) {
            // Other tags and comments leave the pending duration alone, so they may stand between
            // "#EXTINF:" and its part.
            continue;
        } else {
            // False both when no "#EXTINF:" came before this part and when its value was
            // unreadable.
            if (!pendingValid)
                return std::nullopt;
            const auto n = partNumber(line);
            // Parts must count up from 1 without gaps or repeats: after two parts, 3 is the one
            // number accepted.
            if (!n || *n != parts + 1)
                return std::nullopt;
            ++parts;
            seconds += pending;
            pendingValid = false;
            pendingSet = false;
        }
    }
    // The header may stand on any line but must be present, and a final "#EXTINF:" with no part
    // after it voids the listing.
    if (!header || parts == 0 || pendingSet)
        return std::nullopt;
    return Listing{parts, seconds};
}

} // namespace orvelle
