import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The player's bar: back, play, forward, the volume, the timeline, and the extras in wide windows.
// It fades with the other controls.
Rectangle {
    id: bar
    // The player page: its state (controls shown, the queue open, narrow) and its actions.
    required property Item player
    readonly property PlayerViewModel vm: player.playerVm
    height: 84
    visible: opacity > 0
    opacity: bar.player.controlsShown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
        GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.5) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
    }
    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 64
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 4
        OverlayButton {
                keysTo: bar.player
            glyph: 16
            iconName: "gobackward"
            label: qsTr("Back 10 seconds")
            onClicked: bar.player.stage.skipBy(-10)
        }
        OverlayButton {
                keysTo: bar.player
            objectName: "playPause"
            glyph: 22
            iconName: bar.player.session && bar.player.session.playing ? "pause" : "play"
            label: bar.player.session && bar.player.session.playing ? qsTr("Pause") : qsTr("Play")
            onClicked: bar.player.session.togglePlay()
        }
        OverlayButton {
                keysTo: bar.player
            glyph: 16
            iconName: "goforward"
            label: qsTr("Forward 10 seconds")
            onClicked: bar.player.stage.skipBy(10)
        }
        OverlayButton {
                keysTo: bar.player
            objectName: "muteButton"
            glyph: 16
            iconName: bar.vm.muted || bar.vm.volume === 0 ? "speaker-slash" : "speaker"
            label: bar.vm.muted ? qsTr("Unmute") : qsTr("Mute")
            onClicked: bar.vm.toggleMute()
        }
        Slider {
            id: volumeSlider
            objectName: "volume"
            visible: !bar.player.narrow
            Layout.preferredWidth: 76
            from: 0
            to: 1
            value: bar.vm.volume
            Accessible.name: qsTr("Volume")
            Accessible.ignored: !visible
            focusPolicy: Qt.TabFocus
            stepSize: 0.05
            onMoved: bar.vm.setVolume(value)
            background: Rectangle {
                x: volumeSlider.leftPadding
                y: volumeSlider.topPadding + volumeSlider.availableHeight / 2 - height / 2
                width: volumeSlider.availableWidth
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.25)
                Rectangle {
                    width: volumeSlider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: "white"
                }
            }
            handle: Rectangle {
                x: volumeSlider.leftPadding + volumeSlider.visualPosition * (volumeSlider.availableWidth - width)
                y: volumeSlider.topPadding + volumeSlider.availableHeight / 2 - height / 2
                width: volumeSlider.pressed || volumeSlider.hovered || volumeSlider.visualFocus ? 14 : 10
                height: width
                radius: width / 2
                color: "white"
                border.width: volumeSlider.visualFocus ? 2 : 0
                border.color: Theme.night.brand
            }
        }
        TextLabel {
            objectName: "player.elapsed"
            Layout.leftMargin: 6
            text: bar.vm.positionText
            color: Theme.night.ink
            font.pixelSize: Theme.small
            font.family: "DejaVu Sans Mono"
        }
        Slider {
            id: scrubber
            objectName: "scrubber"
            Layout.fillWidth: true
            from: 0
            to: bar.player.session && bar.player.session.duration > 0 ? bar.player.session.duration : 1
            value: bar.player.session ? bar.player.session.position : 0
            Accessible.name: qsTr("Position")
            // Reached by Tab; its arrows step 10 s like the page's.
            focusPolicy: Qt.TabFocus
            Keys.onLeftPressed: event => {
                bar.player.stage.skipBy(-10)
                event.accepted = true
            }
            Keys.onRightPressed: event => {
                bar.player.stage.skipBy(10)
                event.accepted = true
            }
            // A capsule with the played part, and a small knob that grows under the hand.
            background: Rectangle {
                x: scrubber.leftPadding
                y: scrubber.topPadding + scrubber.availableHeight / 2 - height / 2
                width: scrubber.availableWidth
                height: 4
                radius: 2
                color: Qt.rgba(1, 1, 1, 0.25)
                Rectangle {
                    width: scrubber.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: "white"
                }
            }
            handle: Rectangle {
                x: scrubber.leftPadding + scrubber.visualPosition * (scrubber.availableWidth - width)
                y: scrubber.topPadding + scrubber.availableHeight / 2 - height / 2
                width: scrubber.pressed || scrubber.hovered || scrubber.visualFocus ? 16 : 12
                height: width
                radius: width / 2
                color: "white"
                border.width: scrubber.visualFocus ? 2 : 0
                border.color: Theme.night.brand
            }
            onMoved: bar.player.session.scrub(value)
            onPressedChanged: if (!pressed && bar.player.session) bar.player.session.release()
            // The time under the pointer, above it.
            HoverHandler { id: scrubHover }
            Rectangle {
                objectName: "scrubTime"
                readonly property real at: Math.max(0, Math.min(scrubHover.point.position.x - scrubber.leftPadding, scrubber.availableWidth))
                visible: scrubHover.hovered && bar.player.session !== null && bar.player.session.duration > 0
                x: Math.max(-scrubber.x, Math.min(scrubber.leftPadding + at - width / 2, scrubber.width - width))
                y: -height - 2
                width: scrubTimeLabel.implicitWidth + 14
                height: scrubTimeLabel.implicitHeight + 8
                radius: 6
                color: Qt.rgba(0, 0, 0, 0.78)
                TextLabel {
                    id: scrubTimeLabel
                    anchors.centerIn: parent
                    text: parent.visible ? bar.vm.timeAt(parent.at, scrubber.availableWidth) : ""
                    color: Theme.night.ink
                    font.pixelSize: Theme.small
                    font.family: "DejaVu Sans Mono"
                }
            }
        }
        TextLabel {
            objectName: "player.remaining"
            Layout.rightMargin: 6
            text: bar.vm.remainingText
            color: Theme.night.inkDim
            font.pixelSize: Theme.small
            font.family: "DejaVu Sans Mono"
        }
        Loader {
            active: !bar.player.narrow
            visible: active
            Layout.preferredWidth: item ? item.implicitWidth : 0
            Layout.preferredHeight: item ? item.implicitHeight : 0
            sourceComponent: PlayerExtras { player: bar.player }
        }
    }
}
