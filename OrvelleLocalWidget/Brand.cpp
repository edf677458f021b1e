#include "Brand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace orvelle::widget::Brand {

QString percent(double fraction)
{
    const double v = std::isnan(fraction) || fraction < 0 ? 0 : std::round(std::min(fraction, 1.0) * 100);
    return QCoreApplication::translate("orvelle::widget::Brand", "%1%").arg(qint64(v));
}

QString lessonsPhrase(const State& state)
{
    return state.lessonsLeft == 1 ? QCoreApplication::translate("orvelle::widget::Brand", "1 lesson left")
                                  : QCoreApplication::translate("orvelle::widget::Brand", "%1 lessons left").arg(state.lessonsLeft);
}

QString bytesPhrase(const State& state)
{
    if (state.bytesDone <= 0)
        return {};
    // As the app writes sizes: decimal megabytes, gigabytes from a thousand of them, in the locale's digits.
    const double megabytes = double(state.bytesDone) / 1e6;
    QString bytes;
    if (megabytes >= 1000) {
        const double gigabytes = megabytes / 1000;
        bytes = QStringLiteral("%L1 GB").arg(gigabytes, 0, 'f', gigabytes >= 100 ? 0 : 1);
    } else {
        bytes = QStringLiteral("%L1 MB").arg(megabytes, 0, 'f', megabytes >= 100 ? 0 : megabytes >= 1 ? 1 : 2);
    }
    return QStringLiteral(" \u00b7 ") + bytes;
}

QString headerLine(const State& state)
{
    return state.paused ? QCoreApplication::translate("orvelle::widget::Brand", "Paused") : lessonsPhrase(state) + bytesPhrase(state);
}

QString detailLine(const State& state)
{
    if (state.paused)
        return QCoreApplication::translate("orvelle::widget::Brand", "Paused");
    QString line = lessonsPhrase(state) + bytesPhrase(state);
    if (state.timeLeft && !state.timeLeft->isEmpty())
        line += QStringLiteral(" \u00b7 ") + *state.timeLeft;
    return line;
}

std::optional<QString> footnote(const State& state)
{
    // Space separators and tab are trimmed; line breaks stay.
    auto trimmed = [](const QString& text) {
        auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
        // Half-open range; a text of blanks alone ends with from equal to to and gives an empty
        // string.
        qsizetype from = 0, to = text.size();
        while (from < to && blank(text[from]))
            ++from;
        while (to > from && blank(text[to - 1]))
            --to;
        return text.mid(from, to - from);
    };
    QStringList parts;
    // Absent and blank parts are both skipped, so a lone course "  Algebra " becomes "Algebra"
    // without a separator.
    for (const auto& part : {state.currentCourse, state.timeLeft}) {
        if (part && !trimmed(*part).isEmpty())
            parts << trimmed(*part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace orvelle::widget::Brand
