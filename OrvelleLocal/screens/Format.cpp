#include "Format.h"

#include "platform/ByteCount.h"
#include "playback/PlayerMath.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace orvelle {

std::optional<QString> Format::date(const std::optional<QDateTime>& date)
{
    if (!date)
        return std::nullopt;
    return QLocale().toString(date->toLocalTime().date(), QCoreApplication::translate("Format", "MMM d, yyyy", "date format"));
}

QString Format::roleLabel(const QString& role)
{
    const QString lower = role.toLower();
    if (lower == QLatin1String("adc"))
        return QCoreApplication::translate("Format", "ADC");
    if (lower == QLatin1String("top"))
        return QCoreApplication::translate("Format", "Top");
    if (lower == QLatin1String("jungle"))
        return QCoreApplication::translate("Format", "Jungle");
    if (lower == QLatin1String("mid"))
        return QCoreApplication::translate("Format", "Mid");
    if (lower == QLatin1String("support"))
        return QCoreApplication::translate("Format", "Support");
    if (role.isEmpty())
        return QCoreApplication::translate("Format", "All roles");
    // An unlisted role keeps its words but not its case: "SOLO lane" becomes "Solo Lane". Only
    // white space starts a word, so "top-lane" gives "Top-lane".
    QString out = role;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            c = wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return out;
}

QString Format::clock(qint64 seconds)
{
    return seconds <= 0 ? QStringLiteral("--:--") : PlayerMath::clockOf(seconds);
}

QString Format::videos(qint64 n)
{
    return count(n, QCoreApplication::translate("Format", "%1 video"), QCoreApplication::translate("Format", "%1 videos"));
}

QString Format::size(qint64 bytes)
{
    return ByteCount::megabytesOrGigabytes(bytes);
}

QString Format::count(qint64 n, const QString& one, const QString& many)
{
    // Only exactly 1 takes the singular, so 0 gives "0 videos".
    return (n == 1 ? one : many).arg(n);
}

QString TextSearch::fold(const QString& text)
{
    // Decomposition splits "é" into "e" and a combining accent, which the loop then drops. Without
    // it the accented letter would be one character and survive.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

bool TextSearch::matches(const QString& title, const QString& itemRole, const QString& extra, const QString& query, const QString& role)
{
    if (!role.isEmpty() && itemRole != role)
        return false;
    const QString q = query.trimmed();
    if (q.isEmpty())
        return true;
    // One joined text lets the words of a query match in different fields and in any order.
    const QString text = fold(title + QLatin1Char(' ') + itemRole + QLatin1Char(' ') + extra);
    const QStringList words = q.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (!text.contains(fold(word)))
            return false;
    }
    return true;
}

} // namespace orvelle
