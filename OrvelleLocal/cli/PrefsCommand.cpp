/*
 * Shows the quality order, or replaces or resets it first. Each path ends in the same listing,
 * read back from the PreferencesStore after any change, so the output is what the store now holds
 * rather than an echo of the arguments.
 */
#include "Command.h"

#include "planning/PreferencesStore.h"
#include "planning/QualityTier.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace orvelle::cli {

int runPrefs(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows or sets preferences:\n"
                       "  orvelle prefs quality             the quality order, best first\n"
                       "  orvelle prefs quality LABEL...    set it (every download asks for the first rendition in the\n"
                       "                                    list that the CDN publishes, then works down the list)\n"
                       "  orvelle prefs quality --reset     back to the default order"));
    const QCommandLineOption resetOption(QStringLiteral("reset"), QStringLiteral("Restore the default quality order."));
    parser.addOption(resetOption);
    parser.addPositionalArgument(QStringLiteral("quality"), QStringLiteral("The preference to show or set."));
    if (const auto status = parse(parser, call))
        return *status;
    QStringList args = parser.positionalArguments();
    if (args.value(0) != QLatin1String("quality"))
        return fail(call, QStringLiteral("usage: orvelle prefs quality [LABEL... | --reset]"), Usage);
    // Removing the first argument is allowed because the check above has proved it is there; what
    // remains is labels only.
    args.removeFirst();
    if (parser.isSet(resetOption) && !args.isEmpty())
        return fail(call, QStringLiteral("give labels or --reset, not both"), Usage);

    PreferencesStore prefs;
    if (parser.isSet(resetOption)) {
        prefs.resetQualityPriority();
    } else if (!args.isEmpty()) {
        // Labels may be separated by spaces, commas or both: 'A,B C' arrives as two arguments and
        // becomes A, B, C in that order. Empty parts are dropped, so 'A,,B' gives two labels.
        QStringList labels;
        for (const QString& a : std::as_const(args))
            labels << a.split(QLatin1Char(','), Qt::SkipEmptyParts);
        prefs.setQualityPriority(labels);
    }
    for (const QString& label : prefs.qualityPriority()) {
        call.out << label;
        // A label that matches no known tier is still listed, only without the tier number.
        if (const auto tier = QualityTier::byLabel(label))
            call.out << "  (tier " << tier->id << ')';
        call.out << '\n';
    }
    return Success;
}

} // namespace orvelle::cli
