import QtQuick
import OrvelleLocal.Screens

// A lesson's or course's picture: a frame of the lesson file, else the catalogue's image, else a
// placeholder with the play symbol. Loading never blocks and never leaves a spinner: until (or
// unless) an image arrives, the placeholder shows.
Rectangle {
    id: art
    // A local lesson file or a remote image (as a URL text), and the remote image tried after it.
    property string url
    property string remote
    property string seed
    property int targetWidth: 360
    property real glyphSize: 34
    // A picture arrived (the provider answers "none" with a single pixel).
    readonly property bool hasPicture: image.status === Image.Ready && image.implicitWidth > 1
    color: Qt.rgba(1, 1, 1, 0.06 + (Math.abs(art.hash(seed)) % 5) * 0.01)
    clip: true

    function hash(text) {
        let h = 0
        for (let i = 0; i < text.length; ++i)
            h = (h * 31 + text.charCodeAt(i)) | 0
        return h
    }

    Icon {
        anchors.centerIn: parent
        visible: !art.hasPicture
        name: "play-circle"
        size: art.glyphSize
        color: Qt.rgba(1, 1, 1, 0.22)
    }
    Image {
        id: image
        anchors.fill: parent
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: art.targetWidth
        source: art.url.length > 0 || art.remote.length > 0
                ? "image://poster/" + art.targetWidth + "/" + encodeURIComponent(art.url) + "/" + encodeURIComponent(art.remote)
                : ""
        opacity: art.hasPicture ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
    }
    Accessible.ignored: true
}
