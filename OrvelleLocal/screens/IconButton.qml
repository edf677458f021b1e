import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// A round icon-only button with its accessible name and a tooltip.
ToolButton {
    id: button
    property string iconName
    // Over the picture: the player's dark colours, whichever the window's.
    property bool overVideo: false
    readonly property QtObject colours: overVideo ? Theme.night : Theme
    property color iconColor: colours.ink
    property string label
    implicitWidth: 36
    implicitHeight: 36
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Accessible.name: label
    // A screen reader's press is a click (Qt's own press of a tool button did not reach clicked()).
    Accessible.onPressAction: if (enabled) button.clicked()
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible
    ToolTip.visible: hovered && label.length > 0
    ToolTip.text: label
    ToolTip.delay: 600
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            color: button.enabled ? button.iconColor : button.colours.inkFaint
            size: 20
        }
    }
    background: Rectangle {
        radius: width / 2
        color: button.down ? button.colours.surfaceStrong : button.hovered || button.visualFocus ? button.colours.surface : "transparent"
        border.width: button.visualFocus ? 2 : 0
        border.color: button.colours.brand
    }
}
