#pragma once

#include "library/FolderAccess.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QUrl>
#include <QVariantList>

Q_MOC_INCLUDE("app/OrvelleLocalApp.h")

namespace orvelle {

class FolderPickerPresenter;
class OrvelleLocalApp;

// The library location sheet: the app's own folder, any folder through the folder dialog, the
// library folders found in the app's folder, the copy-in help, the last pick and the dialog's
// diagnostics.
class LibraryLocationViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvelle::OrvelleLocalApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString ownFolderPlace READ ownFolderPlace CONSTANT)
    Q_PROPERTY(bool ownFolderCurrent READ ownFolderCurrent NOTIFY stateChanged)
    Q_PROPERTY(QString ownFolderFooter READ ownFolderFooter CONSTANT)
    Q_PROPERTY(QString anyFolderFooter READ anyFolderFooter CONSTANT)
    Q_PROPERTY(QString pickerNote READ pickerNote NOTIFY stateChanged)
    // [{title, subtitle, current, url}]
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY stateChanged)
    Q_PROPERTY(QStringList steps READ steps CONSTANT)
    Q_PROPERTY(QString stepsFooter READ stepsFooter CONSTANT)
    // The "Last pick" lines: [{text, warning}], empty without a pick.
    Q_PROPERTY(QVariantList lastPick READ lastPick NOTIFY stateChanged)
    Q_PROPERTY(QString lastPickFooter READ lastPickFooter CONSTANT)
    // [{ok, name, detail}]; empty while checking.
    Q_PROPERTY(QVariantList attempts READ attempts NOTIFY stateChanged)
    Q_PROPERTY(QString systemLine READ systemLine CONSTANT)
    Q_PROPERTY(QString diagnosticsFooter READ diagnosticsFooter CONSTANT)
    Q_PROPERTY(bool hasFolder READ hasFolder NOTIFY stateChanged)
    Q_PROPERTY(bool moving READ moving NOTIFY stateChanged)
    Q_PROPERTY(QUrl startFolder READ startFolder NOTIFY appChanged)
public:
    using Builder = FolderAccess::Builder;
    explicit LibraryLocationViewModel(QObject* parent = nullptr);
    ~LibraryLocationViewModel() override;

    [[nodiscard]] OrvelleLocalApp* app() const { return shell; }
    void setApp(OrvelleLocalApp* app);
    // How the folder dialog is tried (tests give one that refuses).
    void setBuilder(Builder build) { builder = std::move(build); }

    [[nodiscard]] static QString ownFolderPlace();
    [[nodiscard]] bool ownFolderCurrent() const;
    [[nodiscard]] static QString ownFolderFooter();
    [[nodiscard]] static QString anyFolderFooter();
    [[nodiscard]] QString pickerNote() const { return note; }
    [[nodiscard]] QVariantList candidates() const;
    [[nodiscard]] static QStringList steps();
    [[nodiscard]] static QString stepsFooter();
    [[nodiscard]] QVariantList lastPick() const;
    [[nodiscard]] static QString lastPickFooter();
    [[nodiscard]] QVariantList attempts() const;
    [[nodiscard]] static QString systemLine();
    [[nodiscard]] static QString diagnosticsFooter();
    [[nodiscard]] bool hasFolder() const;
    [[nodiscard]] bool moving() const;
    [[nodiscard]] QUrl startFolder() const;
    // The folder as the file manager names it: the app's folder and what is inside it by place.
    [[nodiscard]] QString path(const QString& folder) const;
    [[nodiscard]] bool isDocuments(const QString& folder) const;

    Q_INVOKABLE void reload();
    Q_INVOKABLE void chooseOwnFolder();
    Q_INVOKABLE void chooseCandidate(const QString& folder);
    // True when the folder dialog should open now; false when it cannot (the note says why).
    Q_INVOKABLE bool openPicker();
    Q_INVOKABLE void picked(const QUrl& folder);
    Q_INVOKABLE void pickerCancelled();
    // No folder chooser could open: the sheet says why, and the diagnostics are tried again.
    Q_INVOKABLE void pickerFailed(const QString& reason);
    Q_INVOKABLE void pickerDidNotAppear();
    Q_INVOKABLE void backToOwnFolder();

signals:
    void appChanged();
    void stateChanged();
    // A choice was accepted: the sheet closes.
    void closeRequested();

private:
    void setNote(const QString& text);
    void survey();
    QPointer<OrvelleLocalApp> shell;
    FolderPickerPresenter* presenter;
    Builder builder = FolderAccess::desktopBuilder();
    QString note;
    QList<FolderAccess::Attempt> tried;
};

} // namespace orvelle
