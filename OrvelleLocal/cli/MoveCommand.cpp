#include "Command.h"

#include "QueueProcess.h"

#include "library/LibraryStore.h"
#include "platform/AppFolders.h"
#include "platform/ByteCount.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

namespace orvelle::cli {

int runMove(Invocation& call)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes NEW_DIR the library, as choosing it in the app does, and moves the lessons of the current\n"
                       "library into it. Nothing in NEW_DIR is overwritten: a lesson already there is kept, a different file\n"
                       "of the same name leaves the old one where it is. Refused while a download runs."));
    parser.addPositionalArgument(QStringLiteral("NEW_DIR"), QStringLiteral("The new library folder (created if missing)."));
    if (const auto status = parse(parser, call))
        return *status;
    if (parser.positionalArguments().size() != 1)
        return fail(call, QStringLiteral("move takes one folder (see 'orvelle move --help')"), Usage);
    const QString target = QDir::cleanPath(QFileInfo(parser.positionalArguments().first()).absoluteFilePath());
    if (!QDir().mkpath(target))
        return fail(call, QStringLiteral("%1 cannot be created").arg(target));

    // Nothing may write into either library while files move: this process takes the download
    // queue for the move, so no download runs meanwhile, and points it at the new folder after.
    QueueProcess queue(QStringLiteral("orvelle move"), QString(), QString());
    if (!queue.manager)
        return fail(call, QStringLiteral("A download is running, so the library cannot move now. ") + queue.refusal);
    QSettings defaults(AppFolders::userDefaults(), QSettings::IniFormat);
    LibraryStore store(defaults, AppFolders::documents());
    DownloadManager& downloads = *queue.manager;
    downloads.setStartsLessons(false);
    downloads.setLibrary(store.libraryRoot(), true);
    store.setMoveGuard([&downloads](std::function<void()> ready) { downloads.holdForMove(std::move(ready)); });
    QObject::connect(&store, &LibraryStore::libraryMoved, [&downloads, &store](const QString& from, const QString& to) {
        downloads.resumeAfterMove(from, to, store.libraryRoot());
    });

    QEventLoop loop;
    QTimer poll;
    auto idle = [&store] { return !store.preparing() && !store.isMoving() && !store.scanning(); };
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (idle())
            loop.quit();
    });
    poll.start(20);
    if (!idle())
        loop.exec(); // the saved library is restored and read first
    const QString from = store.libraryRoot();

    QTextStream err(stderr);
    QString shown;
    QObject::connect(&store, &LibraryStore::movingChanged, &loop, [&] {
        const auto& progress = store.movingProgress();
        const QString label = progress ? progress->label() : QString();
        if (!label.isEmpty() && label != shown) {
            err << label << (progress->bytes >= 1 ? QStringLiteral("  ") + ByteCount::megabytesOrGigabytes(progress->bytes) : QString())
                << Qt::endl;
            shown = label;
        }
    });
    if (!store.choose(target))
        return fail(call, store.messageText());
    loop.exec();
    downloads.flush();
    if (LibraryPick::standardised(store.libraryRoot()) != LibraryPick::standardised(target))
        return fail(call,
                    store.messageText().isEmpty() ? QStringLiteral("%1 did not become the library").arg(target) : store.messageText());
    call.out << "The library is now " << store.libraryRoot() << '\n';
    if (!LibraryMigration::canMove(from, target))
        call.out << "Nothing to move: the two paths are one folder, or one lies inside the other.\n";
    else if (store.message())
        call.out << *store.message() << '\n';
    else
        call.out << "Nothing to move.\n";
    return Success;
}

} // namespace orvelle::cli
