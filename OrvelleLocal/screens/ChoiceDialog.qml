import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A modal question with a title, a message, its choices and a cancel button. `chosen` gives the
// choice's index, or -1 for cancel and any other way of closing it.
Dialog {
    id: dialog
    property bool open: false
    property string message
    property var choices: []
    property int destructive: -1
    property string cancelText: qsTr("Cancel")
    signal chosen(int choice)
    property int answer: -1

    visible: open
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, (parent ? parent.width : 460) - 48)
    padding: 22
    topPadding: 18
    closePolicy: Popup.CloseOnEscape
    onAboutToShow: answer = -1
    onClosed: dialog.chosen(answer)

    background: Rectangle {
        radius: 16
        color: Theme.sheet
        border.color: Theme.line
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    header: Label {
        text: dialog.title
        color: Theme.ink
        font.pixelSize: Theme.headline + 1
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        padding: 22
        bottomPadding: 0
    }

    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title
        Accessible.description: dialog.message
        spacing: 18
        TextLabel {
            text: dialog.message
            visible: text.length > 0
            color: Theme.inkDim
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Repeater {
                model: dialog.choices
                delegate: PillButton {
                    required property int index
                    required property string modelData
                    text: modelData
                    tint: index === dialog.destructive ? Theme.danger : Theme.brand
                    prominent: index === 0
                    Layout.fillWidth: true
                    onClicked: {
                        dialog.answer = index
                        dialog.close()
                    }
                    Component.onCompleted: if (index === 0) forceActiveFocus()
                }
            }
            PillButton {
                text: dialog.cancelText
                prominent: false
                tint: Theme.ink
                Layout.fillWidth: true
                onClicked: {
                    dialog.answer = -1
                    dialog.close()
                }
            }
        }
    }
}
