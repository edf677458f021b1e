import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// After a delete, for a few seconds: what went to the Trash and "Undo", floating at the bottom of
// the window on every tab.
Rectangle {
    id: notice
    objectName: "undoNotice"
    required property DeleteUndo undo
    readonly property bool undoable: undo && undo.items > 0
    // How long it stays untouched.
    property int shownFor: 10000
    visible: undo !== null && undo.text.length > 0
    // The row fills the notice, so its width is summed here: margins, icon, text, buttons, gaps
    // (and a little room, so that the text is never cut while the notice could grow).
    implicitWidth: Math.min(560, row.anchors.leftMargin + row.anchors.rightMargin + trashIcon.implicitWidth + message.implicitWidth
                                 + (undoButton.visible ? undoButton.implicitWidth : 0) + dismissButton.implicitWidth + 4 * row.spacing + 16)
    implicitHeight: 48
    radius: 12
    color: Theme.sheet
    border.color: Theme.line
    Accessible.role: Accessible.AlertMessage
    Accessible.name: undo ? undo.text : ""
    Accessible.ignored: !visible

    Timer {
        id: fade
        interval: notice.shownFor
        running: notice.visible && !hover.hovered
        onTriggered: notice.undo.dismiss()
    }
    HoverHandler { id: hover }
    Connections {
        target: notice.undo
        function onChanged() { fade.restart() }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 10
        Icon {
            id: trashIcon
            name: "trash"
            size: 16
            color: Theme.inkDim
        }
        TextLabel {
            id: message
            text: notice.undo ? notice.undo.text : ""
            color: Theme.ink
            elide: Text.ElideMiddle
            Layout.fillWidth: true
            Accessible.ignored: true
        }
        PillButton {
            id: undoButton
            objectName: "undoDelete"
            visible: notice.undoable
            text: qsTr("Undo")
            prominent: false
            implicitHeight: 32
            Accessible.description: qsTr("Brings the deleted lessons back from the Trash")
            onClicked: notice.undo.undo()
        }
        IconButton {
            id: dismissButton
            objectName: "dismissUndo"
            iconName: "xmark"
            label: qsTr("Dismiss")
            onClicked: notice.undo.dismiss()
        }
    }
}
