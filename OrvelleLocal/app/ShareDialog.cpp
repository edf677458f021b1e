#include "ShareDialog.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>

namespace orvelle {

bool ShareDialog::present(const QStringList& files, std::function<void()> done)
{
    if (!canPresent)
        return false;
    // A share still open ends before the next one shows: its copies may go.
    if (finished)
        close();
    shown = files;
    finished = std::move(done);
    setStatus({});
    emit openChanged();
    return true;
}

QString ShareDialog::files(qsizetype n)
{
    return (n == 1 ? tr("%1 file") : tr("%1 files")).arg(n);
}

QString ShareDialog::title() const
{
    if (shown.size() == 1)
        return tr("Share \u201c%1\u201d").arg(QFileInfo(shown.first()).fileName());
    return tr("Share %1").arg(files(shown.size()));
}

void ShareDialog::saveTo(const QUrl& folder)
{
    if (!finished || !folder.isLocalFile())
        return;
    FolderShareSheet copy(folder.toLocalFile());
    copy.present(shown, [] {});
    if (copy.failed().isEmpty())
        setStatus(tr("Saved %1 in %2.").arg(files(copy.copied().size()), QFileInfo(folder.toLocalFile()).fileName()));
    else
        setStatus(tr("%1 could not be saved.").arg(files(copy.failed().size())));
}

void ShareDialog::saveFailed(const QString& reason)
{
    setStatus(tr("No folder chooser could open: %1.").arg(reason));
}

void ShareDialog::showInFileManager()
{
    if (shown.isEmpty())
        return;
    QStringList uris;
    for (const QString& file : shown)
        uris << QUrl::fromLocalFile(file).toString();
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                                       QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return;
    // No file manager on the bus: open the folder of the first file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(shown.first()).absolutePath()));
}

void ShareDialog::copyPaths()
{
    if (shown.isEmpty())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(shown.join(QLatin1Char('\n')));
    setStatus(shown.size() == 1 ? tr("The file's path is on the clipboard.") : tr("The paths are on the clipboard."));
}

void ShareDialog::close()
{
    if (!finished)
        return;
    auto done = std::move(finished);
    finished = nullptr;
    shown.clear();
    emit openChanged();
    done();
}

void ShareDialog::setStatus(const QString& text)
{
    if (line == text)
        return;
    line = text;
    emit statusChanged();
}

} // namespace orvelle
