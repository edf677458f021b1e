import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The full-window player while a lesson is set: the picture, and over it the title bar and the
// transport controls, which fade while the lesson plays untouched.
Rectangle {
    id: page
    required property OrvelleLocalApp app
    readonly property PlaybackSession session: vm.session
    property bool controlsShown: true
    color: "black"
    focus: true
    Component.onCompleted: forceActiveFocus()

    PlayerViewModel {
        id: vm
        app: page.app
    }

    function toggleFullScreen() { vm.setFullScreen(page, !vm.fullScreen) }
    function leaveFullScreen() {
        if (!vm.fullScreen)
            return false
        vm.setFullScreen(page, false)
        return true
    }

    function poke() {
        controlsShown = true
        hideTimer.restart()
    }
    // The controls hide 4 s after the last touch, only while the lesson plays: paused video keeps them.
    Timer {
        id: hideTimer
        interval: 4000
        running: page.controlsShown && page.session !== null && page.session.playing
        onTriggered: page.controlsShown = false
    }

    Keys.onPressed: event => {
        const s = page.session
        if (!s)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_K) {
            s.togglePlay()
        } else if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right) && (event.modifiers & Qt.ShiftModifier)) {
            s.step(event.key === Qt.Key_Right)
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_J) {
            s.skip(-10)
        } else if (event.key === Qt.Key_Right || event.key === Qt.Key_L) {
            s.skip(10)
        } else if (event.key === Qt.Key_BracketRight || event.key === Qt.Key_BracketLeft) {
            s.cycleRate()
        } else if (event.key === Qt.Key_M) {
            vm.toggleMute()
        } else if (event.key === Qt.Key_F) {
            page.toggleFullScreen()
        } else if (event.key === Qt.Key_Escape) {
            // Full screen is left first; then the player closes.
            if (!page.leaveFullScreen())
                vm.close()
        } else {
            return
        }
        event.accepted = true
        page.poke()
    }

    MpvVideo {
        id: video
        objectName: "video"
        anchors.fill: parent
        player: vm.player
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onPositionChanged: page.poke() // as desktop players do: moving the mouse shows the controls
        // A click shows or hides the controls; Space or the play button plays and pauses.
        onClicked: {
            if (page.controlsShown)
                page.controlsShown = false
            else
                page.poke()
        }
        onDoubleClicked: mouse => {
            if (page.session)
                page.session.burst(mouse.x < width / 2)
        }
        onPressAndHold: if (page.session) page.session.beginHold()
        onReleased: if (page.session) page.session.endHold()
    }

    Label {
        objectName: "playerFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        visible: text.length > 0
        text: page.session ? page.session.failure : ""
        color: Theme.ink
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: page.session !== null && page.session.stalled && page.session.failure.length === 0
        visible: running
    }

    // Title bar.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 56
        opacity: page.controlsShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        // Dark enough under the texts for a white picture.
        color: Qt.rgba(0, 0, 0, 0.62)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 16
            spacing: 10
            IconButton {
                objectName: "playerClose"
                iconName: "chevron-left"
                label: qsTr("Close the player")
                onClicked: vm.close()
            }
            Label {
                objectName: "playerTitle"
                text: page.session ? page.session.title : page.app.player.lessonTitle
                color: Theme.ink
                font.pixelSize: Theme.body + 2
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                text: vm.queuePosition
                visible: text.length > 0
                color: Theme.inkDim
                font.pixelSize: Theme.small
            }
        }
    }

    // Transport controls.
    Rectangle {
        id: controls
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 92
        opacity: page.controlsShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        color: Qt.rgba(0, 0, 0, 0.62)
        ColumnLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 10
            spacing: 2
            Item { Layout.fillHeight: true }
            RowLayout {
                spacing: 10
                Label { text: vm.positionText; color: Theme.ink; font.pixelSize: Theme.small; font.family: "DejaVu Sans Mono" }
                Slider {
                    id: scrubber
                    objectName: "scrubber"
                    Layout.fillWidth: true
                    from: 0
                    to: page.session && page.session.duration > 0 ? page.session.duration : 1
                    value: page.session ? page.session.position : 0
                    Accessible.name: qsTr("Position")
                    onMoved: page.session.scrub(value)
                    onPressedChanged: if (!pressed && page.session) page.session.release()
                }
                Label { text: vm.durationText; color: Theme.inkDim; font.pixelSize: Theme.small; font.family: "DejaVu Sans Mono" }
            }
            RowLayout {
                spacing: 6
                Layout.alignment: Qt.AlignHCenter
                IconButton {
                    iconName: "chevron-left"
                    label: qsTr("Previous lesson")
                    enabled: vm.hasPrevious
                    onClicked: page.session.step(false)
                }
                Button {
                    text: qsTr("\u221210 s")
                    flat: true
                    Accessible.name: qsTr("Back 10 seconds")
                    onClicked: page.session.skip(-10)
                }
                IconButton {
                    objectName: "playPause"
                    iconName: page.session && page.session.playing ? "pause" : "play"
                    label: page.session && page.session.playing ? qsTr("Pause") : qsTr("Play")
                    onClicked: page.session.togglePlay()
                }
                Button {
                    text: qsTr("+10 s")
                    flat: true
                    Accessible.name: qsTr("Forward 10 seconds")
                    onClicked: page.session.skip(10)
                }
                IconButton {
                    iconName: "chevron-right"
                    label: qsTr("Next lesson")
                    enabled: vm.hasNext
                    onClicked: page.session.step(true)
                }
                Button {
                    objectName: "rate"
                    text: vm.rateText
                    flat: true
                    Accessible.name: qsTr("Speed %1").arg(vm.rateText)
                    onClicked: page.session.cycleRate()
                }
            }
        }
    }
}
