import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import OrvelleLocal.Screens

// The library folder sheet: the app's own folder, any folder, the libraries found in the app's
// folder, the copy-in help, the last pick and the folder dialog's diagnostics.
Popup {
    id: sheet
    required property OrvelleLocalApp app
    property alias model: vm
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(620, (parent ? parent.width : 620) - 40)
    height: Math.min(760, (parent ? parent.height : 760) - 40)
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: vm.reload()
    background: Rectangle { radius: 16; color: Theme.sheet; border.color: Theme.line }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    LibraryLocationViewModel {
        id: vm
        app: sheet.app
        onCloseRequested: sheet.close()
    }

    // The desktop's folder chooser when it has one, else Qt's dialog.
    FolderChooser {
        id: chooser
        onChosen: folder => vm.picked(folder)
        onCancelled: vm.pickerCancelled()
        onDialogWanted: folderDialog.open()
        onFailed: reason => vm.pickerFailed(reason)
    }
    FolderPicker {
        id: folderDialog
        objectName: "libraryFolderDialog"
        title: qsTr("Choose the library folder")
        currentFolder: vm.startFolder
        onAccepted: vm.picked(selectedFolder)
        onRejected: vm.pickerCancelled()
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Library folder")
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.leftMargin: 20
            TextLabel {
                text: qsTr("Library folder")
                color: Theme.ink
                font.pixelSize: Theme.headline + 1
                font.weight: Font.Bold
                Layout.fillWidth: true
                Accessible.role: Accessible.Heading
            }
            PillButton {
                objectName: "done"
                text: qsTr("Done")
                prominent: false
                implicitHeight: 32
                onClicked: sheet.close()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth - 40
                x: 20
                spacing: 22

                Item { implicitHeight: 2 }

                FormSection {
                    header: qsTr("The app's own folder")
                    footer: vm.ownFolderFooter
                    FolderRow {
                        objectName: "ownFolder"
                        title: "Orvelle Local"
                        subtitle: vm.ownFolderPlace
                        current: vm.ownFolderCurrent
                        hint: qsTr("Download and read lessons in the app's own folder")
                        onClicked: vm.chooseOwnFolder()
                    }
                }

                FormSection {
                    header: qsTr("Any folder")
                    footer: vm.anyFolderFooter
                    ItemDelegate {
                        id: chooseButton
                        objectName: "chooseAnyFolder"
                        Layout.fillWidth: true
                        implicitHeight: 48
                        Accessible.name: qsTr("Choose a folder\u2026")
                        Accessible.onPressAction: chooseButton.clicked()
                        Accessible.ignored: !visible
                        onClicked: if (vm.openPicker()) chooser.choose(folderDialog.title, vm.startFolder, chooseButton.Window.window)
                        background: Rectangle {
                            radius: 10
                            color: chooseButton.hovered ? Theme.surface : "transparent"
                            border.width: chooseButton.visualFocus ? 2 : 0
                            border.color: Theme.brand
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            Icon { name: "folder-plus"; size: 22; color: Theme.brand }
                            TextLabel { text: qsTr("Choose a folder\u2026"); color: Theme.brand; Layout.fillWidth: true }
                        }
                    }
                    TextLabel {
                        objectName: "pickerNote"
                        visible: vm.pickerNote.length > 0
                        text: vm.pickerNote
                        color: Theme.warn
                        font.pixelSize: Theme.small
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                        Layout.margins: 10
                        Layout.topMargin: 0
                    }
                }

                FormSection {
                    header: qsTr("In the app's folder")
                    footer: qsTr("Every folder in there holding Courses, Videos or Commentaries. The app reads it in place, and picking one moves anything it already downloaded into it.")
                    Repeater {
                        model: vm.candidates
                        delegate: FolderRow {
                            required property var modelData
                            title: modelData.title
                            subtitle: modelData.subtitle
                            current: modelData.current
                            hint: qsTr("Read this folder")
                            onClicked: vm.chooseCandidate(modelData.folder)
                        }
                    }
                    TextLabel {
                        objectName: "noCandidates"
                        visible: vm.candidates.length === 0
                        text: qsTr("No library folder here yet.")
                        color: Theme.inkDim
                        Layout.margins: 12
                    }
                }

                FormSection {
                    header: qsTr("If the picker will not open")
                    footer: vm.stepsFooter
                    Repeater {
                        model: vm.steps
                        delegate: RowLayout {
                            required property int index
                            required property string modelData
                            spacing: 12
                            Layout.fillWidth: true
                            Layout.margins: 10
                            Rectangle {
                                implicitWidth: 24
                                implicitHeight: 24
                                radius: 12
                                Layout.alignment: Qt.AlignTop
                                color: Theme.surfaceStrong
                                TextLabel { anchors.centerIn: parent; text: index + 1; color: Theme.brand; font.pixelSize: Theme.small; font.weight: Font.Bold }
                            }
                            TextLabel { text: modelData; color: Theme.ink; wrapMode: Text.Wrap; topPadding: 3; Layout.fillWidth: true; Layout.alignment: Qt.AlignTop }
                        }
                    }
                }

                FormSection {
                    visible: vm.lastPick.length > 0
                    header: qsTr("Last pick")
                    footer: vm.lastPickFooter
                    Repeater {
                        model: vm.lastPick
                        delegate: Label {
                            required property var modelData
                            text: modelData.text
                            color: modelData.warning ? Theme.warn : Theme.ink
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.margins: 10
                            Layout.topMargin: 6
                            Layout.bottomMargin: 6
                        }
                    }
                }

                ColumnLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    Button {
                        id: diagnosticsToggle
                        objectName: "diagnosticsToggle"
                        checkable: true
                        flat: true
                        text: qsTr("Picker diagnostics")
                        Accessible.name: text
                        Accessible.checked: checked
                        contentItem: RowLayout {
                            spacing: 6
                            TextLabel { text: diagnosticsToggle.checked ? "\u25be" : "\u25b8"; color: Theme.inkDim }
                            TextLabel { text: diagnosticsToggle.text; color: Theme.ink; font.weight: Font.DemiBold }
                        }
                        background: Rectangle { radius: 8; color: diagnosticsToggle.hovered ? Theme.surface : "transparent"; border.width: diagnosticsToggle.visualFocus ? 2 : 0; border.color: Theme.brand }
                    }
                    FormSection {
                        visible: diagnosticsToggle.checked
                        footer: vm.diagnosticsFooter
                        TextLabel {
                            visible: vm.attempts.length === 0
                            text: qsTr("Checking\u2026")
                            color: Theme.inkDim
                            Layout.margins: 10
                        }
                        Repeater {
                            model: vm.attempts
                            delegate: RowLayout {
                                required property var modelData
                                spacing: 8
                                Layout.fillWidth: true
                                Layout.margins: 8
                                Icon { name: modelData.ok ? "checkmark" : "xmark"; size: 16; color: modelData.ok ? Theme.brand : Theme.danger }
                                TextLabel {
                                    text: modelData.name + (modelData.detail.length > 0 ? " \u2014 " + modelData.detail : "")
                                    color: Theme.ink
                                    font.pixelSize: Theme.small
                                    wrapMode: Text.Wrap
                                    Layout.fillWidth: true
                                }
                            }
                        }
                        TextLabel { text: vm.systemLine; color: Theme.inkFaint; font.pixelSize: Theme.small; Layout.margins: 8 }
                    }
                }

                FormSection {
                    PillButton {
                        objectName: "scanAgain"
                        text: qsTr("Scan again")
                        prominent: false
                        Layout.fillWidth: true
                        Layout.margins: 6
                        onClicked: vm.reload()
                    }
                    PillButton {
                        objectName: "backToOwnFolder"
                        visible: vm.hasFolder
                        enabled: !vm.moving
                        text: qsTr("Back to the app's folder")
                        prominent: false
                        Layout.fillWidth: true
                        Layout.margins: 6
                        onClicked: vm.backToOwnFolder()
                    }
                }
                Item { implicitHeight: 12 }
            }
        }
    }
}
