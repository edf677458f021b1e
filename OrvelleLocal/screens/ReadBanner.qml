import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// While a chosen folder is examined: "Reading {name}…" and Stop.
Rectangle {
    id: banner
    property string text
    signal stop()
    implicitHeight: visible ? 48 : 0
    color: Theme.surfaceStrong
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 10
        BusyIndicator {
            Accessible.ignored: !visible
            running: banner.visible
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            palette.dark: Theme.brand
        }
        TextLabel {
            text: banner.text
            color: Theme.inkDim
            elide: Text.ElideMiddle
            Layout.fillWidth: true
        }
        PillButton {
            objectName: "stopReading"
            text: qsTr("Stop")
            prominent: false
            implicitHeight: 32
            Accessible.description: qsTr("Leaves the library where it is")
            onClicked: banner.stop()
        }
    }
}
