import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A rounded button with an icon and a label; `prominent` fills it with the brand colour.
Button {
    id: button
    property string iconName
    property bool prominent: true
    // Over the picture: the player's dark colours, whichever the window's.
    property bool overVideo: false
    readonly property QtObject colours: overVideo ? Theme.night : Theme
    property color tint: colours.brand
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    Accessible.name: text
    Accessible.onPressAction: if (enabled) button.clicked()
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible
    implicitHeight: 38
    leftPadding: 16
    rightPadding: 18
    opacity: enabled ? 1 : 0.55
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 8
            Icon {
                visible: button.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 18
                color: button.prominent ? button.colours.onBrand : button.tint
            }
            TextLabel {
                Accessible.ignored: true // the button's name says it
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: Theme.body
                font.weight: Font.DemiBold
                color: button.prominent ? button.colours.onBrand : button.tint
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: button.prominent ? (button.down ? Qt.darker(button.tint, 1.2) : button.tint) : (button.down ? button.colours.surfaceStrong : button.colours.surface)
        border.width: button.visualFocus ? 2 : 0
        border.color: button.prominent ? button.colours.ink : button.colours.brand
    }
}
