import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import OrvelleLocal.Screens

// The share sheet on the desktop: save the files to a folder, show them in the file manager, or
// copy their paths. Closing it ends the share.
Dialog {
    id: sheet
    required property ShareDialog dialog
    visible: dialog.open
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 40)
    padding: 22
    closePolicy: Popup.CloseOnEscape
    title: dialog.title
    onClosed: dialog.close()
    background: Rectangle { radius: 16; color: Theme.sheet; border.color: Theme.line }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    header: Label {
        text: sheet.title
        color: Theme.ink
        font.pixelSize: Theme.headline + 1
        font.weight: Font.Bold
        elide: Text.ElideMiddle
        padding: 22
        bottomPadding: 0
    }

    // The desktop's folder chooser when it has one, else Qt's dialog.
    FolderChooser {
        id: chooser
        onChosen: folder => sheet.dialog.saveTo(folder)
        onDialogWanted: saveDialog.open()
        onFailed: reason => sheet.dialog.saveFailed(reason)
    }
    FolderPicker {
        id: saveDialog
        objectName: "saveFolderDialog"
        title: qsTr("Save to folder")
        onAccepted: sheet.dialog.saveTo(selectedFolder)
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.dialog.title
        spacing: 8
        Repeater {
            model: sheet.dialog.files
            delegate: Label {
                required property string modelData
                text: modelData.substring(modelData.lastIndexOf("/") + 1)
                color: Theme.inkDim
                font.pixelSize: Theme.small
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
        }
        Item { implicitHeight: 6 }
        PillButton { id: saveButton; objectName: "saveToFolder"; text: qsTr("Save to folder\u2026"); iconName: "save"; Layout.fillWidth: true; onClicked: chooser.choose(saveDialog.title, "", saveButton.Window.window) }
        PillButton { text: qsTr("Show in file manager"); iconName: "folder"; prominent: false; Layout.fillWidth: true; onClicked: sheet.dialog.showInFileManager() }
        PillButton { text: qsTr("Copy file paths"); iconName: "copy"; prominent: false; Layout.fillWidth: true; onClicked: sheet.dialog.copyPaths() }
        TextLabel {
            visible: text.length > 0
            text: sheet.dialog.status
            color: Theme.brand
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PillButton { text: qsTr("Done"); prominent: false; tint: Theme.ink; Layout.fillWidth: true; onClicked: sheet.close() }
    }
}
