import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// A one-line note at the bottom edge, shown while it has a text.
Rectangle {
    id: note
    property string text
    visible: text.length > 0
    implicitHeight: visible ? label.implicitHeight + 16 : 0
    color: Theme.surface
    TextLabel {
        id: label
        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 16
        text: note.text
        color: Theme.inkDim
        font.pixelSize: Theme.small
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
