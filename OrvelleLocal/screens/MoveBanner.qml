import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// While the library moves between folders.
Rectangle {
    id: banner
    property string text
    property string detail
    implicitHeight: visible ? 48 : 0
    color: Theme.surfaceStrong
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 10
        BusyIndicator {
            Accessible.ignored: !visible
            palette.dark: Theme.brand
            running: banner.visible
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
        TextLabel {
            text: banner.text
            color: Theme.ink
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        TextLabel {
            text: banner.detail
            color: Theme.inkFaint
            font.pixelSize: Theme.small
        }
    }
}
