import QtQuick
import OrvelleLocal.Screens

// One of the app's icons, in any colour.
Item {
    id: icon
    property string name
    property color color: Theme.ink
    property int size: 20
    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true
    Image {
        anchors.fill: parent
        sourceSize: Qt.size(icon.size * 2, icon.size * 2)
        source: icon.name.length > 0 ? "image://icon/" + icon.name + "/" + Qt.rgba(icon.color.r, icon.color.g, icon.color.b, 1) : ""
        opacity: icon.color.a
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
