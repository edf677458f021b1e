#include "LessonExport.h"

#include "platform/OffThread.h"

#include "platform/AppFolders.h"
#include "platform/PlatformWords.h"
#include "platform/ShareSheet.h"
#include "TSRemux.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvelle {

LessonExport::LessonExport(ShareSheet& sheet, QString exports, QObject* parent) : QObject(parent), sheet(sheet), exports(std::move(exports))
{
}

void LessonExport::pruneStale(const QString& exports, const QDateTime& now)
{
    const QDateTime limit = now.addSecs(-std::chrono::duration_cast<std::chrono::seconds>(staleAfter).count());
    const QDir folder(exports);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // An entry exactly at the limit is kept; with `now` at noon, one from noon yesterday stays
        // and one from 11:59 yesterday goes.
        if (entry.lastModified() >= limit)
            continue;
        // A link to a folder is removed as a link; going into it would delete the contents of its
        // target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QString LessonExport::defaultExportsFolder()
{
    // The app's own cache folder is this platform's per-app temporary space.
    return AppFolders::caches() + QStringLiteral("/exports");
}

void LessonExport::setWork(std::optional<Work> work)
{
    // Equal work sends no signal, so repeated progress with the same fraction does not make
    // bindings update again.
    if (current == work)
        return;
    current = std::move(work);
    emit workChanged();
}

void LessonExport::clearFailure()
{
    if (!lastFailure)
        return;
    lastFailure.reset();
    emit failureChanged();
}

void LessonExport::setFailure(const QString& text)
{
    lastFailure = text;
    emit failureChanged();
}

void LessonExport::discard(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(file);
}

void LessonExport::stop()
{
    // Stopping is a request. The banner disappears at once, but finished() comes later from the
    // job, when it sees the flag between files or when the conversion polls it.
    cancelFlag->raise();
    setWork(std::nullopt);
}

void LessonExport::raise(const QStringList& files, const QStringList& temporary)
{
    if (files.isEmpty()) {
        emit finished();
        return;
    }
    QPointer<LessonExport> self(this);
    // The MP4s made for the share stay after the sheet closes (a path copied from it still
    // points at a file) and go once a day old, at the next share or start.
    const bool shown = sheet.present(files, [self] {
        if (self)
            emit self->finished();
    });
    if (!shown) {
        discard(temporary);
        setFailure(tr("There was no screen to share from."));
        emit finished();
    }
}

void LessonExport::share(const QList<Lesson>& lessons, bool converting)
{
    if (current)
        return;
    const LessonExportPlan::Batch batch = LessonExportPlan::batch(lessons);
    if (batch.lessons.isEmpty()) {
        setFailure(tr("There is nothing on %1 to share.").arg(PlatformWords::thisDevice()));
        emit finished();
        return;
    }
    QStringList keep;
    for (const Lesson& lesson : batch.lessons)
        keep << lesson.url;
    if (!converting || batch.converts.isEmpty()) {
        raise(keep, {});
        return;
    }
    pruneStale(exports, QDateTime::currentDateTimeUtc());
    if (!QDir().mkpath(exports)) {
        setFailure(tr("The export folder could not be made."));
        emit finished();
        return;
    }
    auto flag = std::make_shared<Flag>();
    cancelFlag = flag;
    const qsizetype count = batch.converts.size();
    setWork(Work{batch.converts.first().title, LessonExportPlan::stage(0, count), 0});

    QPointer<LessonExport> self(this);
    auto onMain = [](QPointer<LessonExport> target, std::function<void(LessonExport&)> action) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, action = std::move(action)] {
                if (target)
                    action(*target);
            },
            Qt::QueuedConnection);
    };
    const QList<Lesson> converts = batch.converts;
    const QString folder = exports;
    // Remuxes read and write whole lessons: the folder pool's work, below the window's priority.
    runOn(WorkPool::Folders, [self, flag, converts, keep, folder, count, onMain] {
        prioritise(WorkPool::Folders);
        QStringList produced;
        for (qsizetype i = 0; i < count; ++i) {
            if (flag->raised()) {
                discard(produced);
                onMain(self, [](LessonExport& e) { emit e.finished(); });
                return;
            }
            const Lesson& lesson = converts[i];
            // Copies kept from earlier shares keep their names (their paths may have been copied).
            const QString wanted = folder + QLatin1Char('/') + LessonExportPlan::fileName(lesson.title, lesson.quality);
            QStringList taken = produced;
            QString destination = LessonExportPlan::unique(wanted, taken);
            while (QFileInfo::exists(destination)) {
                taken << destination;
                destination = LessonExportPlan::unique(wanted, taken);
            }
            onMain(self, [work = Work{lesson.title, LessonExportPlan::stage(i, count), double(i) / double(count)}](LessonExport& e) {
                if (e.current)
                    e.setWork(work);
            });
            const auto outcome = TSRemux::toMP4(
                lesson.url, destination,
                [self, onMain, i, count](double p) {
                    onMain(self, [fraction = (p + double(i)) / double(count)](LessonExport& e) {
                        if (e.current) {
                            Work next = *e.current;
                            next.fraction = fraction;
                            e.setWork(next);
                        }
                    });
                },
                [flag] { return flag->raised(); });
            if (const auto* error = std::get_if<TSRemux::Error>(&outcome)) {
                discard(produced);
                onMain(self, [cancelled = error->isCancelled(), text = error->message()](LessonExport& e) {
                    e.setWork(std::nullopt);
                    if (!cancelled)
                        e.setFailure(text);
                    emit e.finished();
                });
                return;
            }
            produced << destination;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, flag, keep, produced] {
                if (!self) {
                    discard(produced);
                    return;
                }
                // Stopped after the last conversion had already begun: nothing is shared.
                if (flag->raised()) {
                    discard(produced);
                    emit self->finished();
                    return;
                }
                self->setWork(std::nullopt);
                self->raise(keep + produced, produced);
            },
            Qt::QueuedConnection);
    });
}

} // namespace orvelle

#include "moc_LessonExport.cpp"
