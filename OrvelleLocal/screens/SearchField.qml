import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// The search field: the prompt, a search icon, Escape clears it.
TextField {
    id: field
    objectName: "searchField"
    placeholderText: qsTr("Search courses and lessons")
    Accessible.name: qsTr("Search courses and lessons")
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible
    color: Theme.ink
    placeholderTextColor: Theme.inkFaint
    leftPadding: 34
    font.pixelSize: Theme.body
    implicitHeight: 36
    selectByMouse: true
    Keys.onEscapePressed: event => {
        if (text.length > 0) {
            text = ""
            event.accepted = true
        } else {
            event.accepted = false
        }
    }
    background: Rectangle {
        radius: 10
        color: Theme.surfaceStrong
        border.width: field.activeFocus ? 2 : 0
        border.color: Theme.brand
        Icon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 16
            color: Theme.inkFaint
        }
    }
}
