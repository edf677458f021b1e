/*
 * Shows where the library folder is and how it is remembered, or points it elsewhere without
 * moving a lesson. Arguments are checked before the settings are opened; then one LibraryStore
 * over the user's INI settings is settled, changed if asked, settled again and printed. The
 * printing code reads the same settings object directly, because the key saved there tells how the
 * folder is remembered. A change the store refuses still prints the resulting state and shows in
 * the exit status, while a choice that would strand lessons ends the command before the store is
 * asked to open anything.
 */
#include "Command.h"

#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/JsonWriter.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QSettings>
#include <QTextStream>

namespace orvelle::cli {

namespace {

// The relative path wins when both keys are present. An empty result means neither is saved, which
// print() turns into null or "nothing saved".
QString savedKey(QSettings& defaults)
{
    if (defaults.contains(LibraryStore::relativePathKey()))
        return LibraryStore::relativePathKey();
    if (defaults.contains(LibraryStore::bookmarkKey()))
        return LibraryStore::bookmarkKey();
    return {};
}

void print(Invocation& call, LibraryStore& store, QSettings& defaults, bool json)
{
    const QString key = savedKey(defaults);
    // A store that has no scan counts as 0 lessons.
    const qint64 lessons = store.scan() ? store.scan()->lessonCount() : 0;
    if (json) {
        JsonWriter out(stdout);
        out.beginObject()
            .field("rootName", store.rootName())
            .field("rootURL", store.rootURL())
            .field("filesLocation", store.filesLocation());
        // savedKey is written either way, as null when nothing is saved, whereas relativePath
        // appears only when that key is the one in use.
        if (key.isEmpty())
            out.key("savedKey").null();
        else
            out.field("savedKey", key);
        if (key == LibraryStore::relativePathKey())
            out.field("relativePath", defaults.value(key).toString());
        out.optionalField("message", store.message());
        if (store.lastPick())
            out.field("pick", store.lastPick()->summary());
        out.field("lessonCount", lessons).endObject();
        // The newline below goes to stdout without passing through the writer, so the writer is
        // flushed first to keep it after the closing brace.
        out.flush();
        std::fputc('\n', stdout);
        return;
    }
    if (store.lastPick())
        call.out << store.lastPick()->summary() << '\n';
    call.out << "Library: " << store.rootName() << " (" << store.rootURL() << ")\n";
    call.out << "In the file manager: " << store.filesLocation() << '\n';
    call.out << "Remembered as: " << (key.isEmpty() ? QStringLiteral("nothing saved") : key) << '\n';
    call.out << lessons << (lessons == 1 ? " lesson" : " lessons") << '\n';
    if (store.message())
        call.out << *store.message() << '\n';
}

} // namespace

int runLibrary(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows where the library is, or changes it:\n"
                       "  orvelle library               where the library is and how it is remembered\n"
                       "  orvelle library choose DIR    make DIR the library (a library one or two levels down is found);\n"
                       "                                refused when lessons would stay behind: 'orvelle move DIR' moves them\n"
                       "  orvelle library forget        go back to the app's own folder"));
    const QCommandLineOption jsonOption(QStringLiteral("json"), QStringLiteral("Print the result as JSON."));
    parser.addOption(jsonOption);
    parser.addPositionalArgument(QStringLiteral("action"), QStringLiteral("choose DIR | forget"), QStringLiteral("[action]"));
    if (const auto status = parse(parser, call))
        return *status;
    const QStringList args = parser.positionalArguments();
    // value(0) gives an empty string when there are no arguments, so a plain 'orvelle library'
    // passes the check below, enters neither branch and only prints.
    const QString action = args.value(0);
    if (!(args.isEmpty() || (action == QLatin1String("choose") && args.size() == 2) ||
          (action == QLatin1String("forget") && args.size() == 1)))
        return fail(call, QStringLiteral("usage: orvelle library [choose DIR | forget] [--json]"), Usage);

    QSettings defaults(AppFolders::userDefaults(), QSettings::IniFormat);
    LibraryStore store(defaults, AppFolders::documents());
    settleLibrary(store);
    bool refused = false;
    if (action == QLatin1String("choose")) {
        // Choosing here only points the library elsewhere: lessons move with `orvelle move`, never
        // as a side effect, so a choice that would leave lessons behind is refused.
        const QString from = store.libraryRoot();
        // The folder typed may hold the library a level or two down, so lessons are counted
        // against the resolved pick.target and not against args[1].
        const LibraryPick pick = LibraryPick::prepare(args[1], store.documents());
        if (const qint64 lessons = LibraryMigration::lessonsToCarry(from, pick.target); lessons > 0)
            return fail(call,
                        QStringLiteral("The library in %1 holds %2, which would stay behind. Run 'orvelle move %3' to move "
                                       "them with it, or 'orvelle library forget' first to start afresh.")
                            .arg(from, lessons == 1 ? QStringLiteral("1 lesson") : QStringLiteral("%1 lessons").arg(lessons), args[1]));
        refused = !store.open(args[1]);
        settleLibrary(store);
    } else if (action == QLatin1String("forget")) {
        // Read before forget() changes the store: a move under way at this point makes the command
        // end with Failure, though the state is still printed.
        const bool wasMoving = store.isMoving();
        store.forget();
        refused = wasMoving;
        settleLibrary(store);
    }
    // Pending changes reach the INI file before the result is reported.
    defaults.sync();
    print(call, store, defaults, parser.isSet(jsonOption));
    return refused ? Failure : Success;
}

} // namespace orvelle::cli
