import QtQuick
import OrvelleLocal.Screens

// One of the app's icons, in any colour.
Image {
    id: icon
    property string name
    property color color: Theme.ink
    property int size: 20
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    source: name.length > 0 ? "image://icon/" + name + "/" + Qt.rgba(color.r, color.g, color.b, 1) : ""
    opacity: color.a
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
