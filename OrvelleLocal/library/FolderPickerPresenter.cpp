#include "FolderPickerPresenter.h"

#include "platform/OffThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace orvelle {

QString FolderPickerPresenter::text(Failure failure)
{
    switch (failure) {
    case Failure::NothingToPresent:
        return tr("There was no screen to open the picker from.");
    case Failure::DidNotAppear:
        return tr("The system picker did not appear. Its diagnostics are in the section below.");
    case Failure::NotAFolder:
        return tr("That was a file, not a folder. Pick the folder itself \u2014 a folder shows a folder icon.");
    case Failure::NoFolder:
        return tr("The picker returned nothing. Try again, or copy the folder in.");
    case Failure::Cancelled:
        break;
    }
    return {};
}

bool FolderPickerPresenter::isFolder(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        return true;
    return QFileInfo(path).isDir();
}

void FolderPickerPresenter::begin(Completion next)
{
    completion = std::move(next);
}

void FolderPickerPresenter::deliver(const Result& result)
{
    if (!completion)
        return;
    // Moved out and cleared before the call, so a completion that calls begin again keeps its new
    // one instead of having it wiped afterwards.
    Completion call = std::move(completion);
    completion = nullptr;
    call(result);
}

void FolderPickerPresenter::picked(const QStringList& paths)
{
    if (paths.isEmpty()) {
        deliver({std::nullopt, Failure::NoFolder});
        return;
    }
    // The folder test may touch a slow mount: off the main thread, answered back on it.
    const QString path = paths.first();
    offThread(
        WorkPool::Waits, this, [path] { return isFolder(path); },
        [path](FolderPickerPresenter& self, bool folder) {
            self.deliver(folder ? Result{path, std::nullopt} : Result{std::nullopt, Failure::NotAFolder});
        });
}

void FolderPickerPresenter::cancelled()
{
    deliver({std::nullopt, Failure::Cancelled});
}

void FolderPickerPresenter::didNotAppear()
{
    deliver({std::nullopt, Failure::DidNotAppear});
}

void FolderPickerPresenter::nothingToPresent()
{
    deliver({std::nullopt, Failure::NothingToPresent});
}

} // namespace orvelle

#include "moc_FolderPickerPresenter.cpp"
