import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// A tab whose screen is not built yet: what it will hold.
Item {
    id: view
    property string title
    property string iconName
    property string line
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: view.iconName
            size: 44
            color: Theme.brand
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.title
            color: Theme.ink
            font.pixelSize: Theme.title
            font.weight: Font.Bold
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.line
            color: Theme.inkDim
            wrapMode: Text.Wrap
        }
    }
}
