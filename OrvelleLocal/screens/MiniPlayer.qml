import QtQuick
import QtQuick.Window
import OrvelleLocal.Screens

// The mini player: a small window above the others with the lesson's picture, play/pause and the
// way back to the app; dragging the picture moves it.
Window {
    id: mini
    objectName: "miniPlayer"
    required property PlayerViewModel vm
    property PlaybackSession session
    title: session ? session.title : "Orvelle Local"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 384
    height: 216
    x: Screen.virtualX + Screen.desktopAvailableWidth - width - 24
    y: Screen.virtualY + Screen.desktopAvailableHeight - height - 24
    color: "black"
    // A window of its own, not the app window's transient (which window managers may hide
    // with it): Qt gives a Window inside a Loader the app's window as its transient parent
    // as it is shown, and that is undone whenever it happens.
    visible: true
    onTransientParentChanged: if (transientParent) transientParent = null
    MpvVideo {
        anchors.fill: parent
        player: mini.vm.player
    }
    HoverHandler { id: miniHover }
    // Dragging the picture moves the window.
    DragHandler {
        target: null
        onActiveChanged: if (active) mini.startSystemMove()
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.35)
        visible: miniHover.hovered || !mini.session || !mini.session.playing
        Row {
            anchors.centerIn: parent
            spacing: 14
            OverlayButton {
                glyph: 22
                iconName: mini.session && mini.session.playing ? "pause" : "play"
                label: mini.session && mini.session.playing ? qsTr("Pause") : qsTr("Play")
                onClicked: mini.session.togglePlay()
            }
            OverlayButton {
                glyph: 20
                iconName: "expand"
                label: qsTr("Back to the app")
                onClicked: mini.vm.backToApp()
            }
        }
        OverlayButton {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            glyph: 14
            iconName: "xmark"
            label: qsTr("Close the mini player")
            onClicked: mini.vm.setPictureInPicture(false)
        }
    }
}
