import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A folder to choose in the location sheet: icon, name, where it is, and a check when current.
ItemDelegate {
    id: row
    property string title
    property string subtitle
    property bool current: false
    property string hint
    Layout.fillWidth: true
    implicitHeight: 56
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    Accessible.name: title + ", " + subtitle + (current ? ", " + qsTr("current library") : "")
    Accessible.description: hint
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible
    // A screen reader's press is a click (an item delegate offers no press of its own).
    Accessible.onPressAction: row.clicked()
    background: Rectangle {
        radius: 10
        color: row.down ? Theme.surfaceStrong : row.hovered ? Theme.surface : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Theme.brand
    }
    contentItem: RowLayout {
        spacing: 12
        Icon { name: "folder"; size: 22; color: Theme.brand }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            TextLabel { text: row.title; color: Theme.ink; elide: Text.ElideRight; Layout.fillWidth: true }
            TextLabel { text: row.subtitle; color: Theme.inkFaint; font.pixelSize: Theme.small; elide: Text.ElideMiddle; Layout.fillWidth: true }
        }
        Icon { visible: row.current; name: "checkmark"; size: 18; color: Theme.brand }
    }
}
