#pragma once

#include "platform/ShareSheet.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

namespace orvelle {

// The desktop's share sheet: a dialog offering "Save to folder…", "Show in file manager" and
// "Copy file paths" for the files handed to it. Closing it is the end of the share: temporary
// copies may then be deleted.
class ShareDialog : public QObject, public ShareSheet
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per app")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QStringList files READ fileList NOTIFY openChanged)
    Q_PROPERTY(QString title READ title NOTIFY openChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // Set by the window while it exists; without one there is nowhere to present.
    Q_PROPERTY(bool presentable MEMBER canPresent NOTIFY presentableChanged)
public:
    using QObject::QObject;

    bool present(const QStringList& files, std::function<void()> done) override;

    [[nodiscard]] bool isOpen() const { return static_cast<bool>(finished); }
    [[nodiscard]] QStringList fileList() const { return shown; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString status() const { return line; }

    // Copies the files into `folder`; a file of the same name there is replaced once the copy is whole.
    Q_INVOKABLE void saveTo(const QUrl& folder);
    // No folder chooser could open to save to.
    Q_INVOKABLE void saveFailed(const QString& reason);
    // Opens the file manager on the files, selected where the file manager can.
    Q_INVOKABLE void showInFileManager();
    Q_INVOKABLE void copyPaths();
    Q_INVOKABLE void close();

signals:
    void openChanged();
    void statusChanged();
    void presentableChanged();

private:
    // "1 file", "3 files".
    [[nodiscard]] static QString files(qsizetype n);
    void setStatus(const QString& text);
    QStringList shown;
    std::function<void()> finished;
    QString line;
    bool canPresent = true;
};

} // namespace orvelle
