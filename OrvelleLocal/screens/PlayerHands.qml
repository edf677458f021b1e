import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The hands on the picture: a click shows or hides the controls, a double click toggles full screen
// (a touch screen's double taps skip), press-and-hold plays at 2x, drags seek, set the volume or
// dim the picture, the wheel sets the volume (with Ctrl it zooms) and a pinch zooms.
Item {
    id: handsArea
    // The player page: its state (controls shown, the queue open, narrow) and its actions.
    required property Item player
    readonly property PlayerViewModel vm: player.playerVm

    MouseArea {
        id: hands
        objectName: "hands"
        anchors.fill: parent
        hoverEnabled: true
        pressAndHoldInterval: 400
        property point pressAt
        property bool dragged: false
        property real lastBurst: 0
        property bool burstBackward: false
        onPressed: mouse => {
            pressAt = Qt.point(mouse.x, mouse.y)
            dragged = false
        }
        onPositionChanged: mouse => {
            if (!pressed) {
                handsArea.player.showChrome() // as desktop players do: moving the mouse shows the controls
                return
            }
            const dx = mouse.x - pressAt.x
            const dy = mouse.y - pressAt.y
            if (!dragged && Math.abs(dx) < Qt.styleHints.startDragDistance && Math.abs(dy) < Qt.styleHints.startDragDistance)
                return
            if (handsArea.player.stage.moveDrag(pressAt, Qt.point(dx, dy), Qt.size(width, height)))
                dragged = true
        }
        onReleased: {
            if (dragged)
                handsArea.player.stage.endDrag()
            handsArea.player.stage.endHold()
        }
        // A click waits for a possible second one. A mouse's double click toggles full screen, as
        // on every desktop player; a touch screen's double tap skips, and taps that follow it on
        // the same half within 1.2 s add to its burst.
        onClicked: mouse => {
            if (dragged)
                return
            const backward = mouse.x < width / 2
            if (mouse.source !== Qt.MouseEventNotSynthesized && Date.now() - lastBurst < 1200 && backward === burstBackward) {
                burst(backward)
                return
            }
            clickTimer.restart()
        }
        onDoubleClicked: mouse => {
            clickTimer.stop()
            if (mouse.source === Qt.MouseEventNotSynthesized)
                handsArea.player.toggleFullScreen()
            else
                burst(mouse.x < width / 2)
        }
        onPressAndHold: if (!dragged) handsArea.player.stage.beginHold()
        // The wheel sets the volume; with Ctrl it zooms.
        onWheel: wheel => {
            if (wheel.modifiers & Qt.ControlModifier)
                handsArea.player.stage.wheelZoom(wheel.angleDelta.y / 120, Qt.point(wheel.x, wheel.y), Qt.size(width, height))
            else if (wheel.angleDelta.y !== 0)
                handsArea.vm.stepVolume(wheel.angleDelta.y / 120)
            handsArea.player.showChrome()
        }
        function burst(backward) {
            lastBurst = Date.now()
            burstBackward = backward
            handsArea.player.stage.burst(backward)
        }
        Timer {
            id: clickTimer
            interval: Qt.styleHints.mouseDoubleClickInterval
            onTriggered: handsArea.player.singleTap()
        }
    }
    // Touchpads and touch screens pinch.
    PinchHandler {
        target: null
        onUpdated: if (active) handsArea.player.stage.pinch(activeScale, centroid.pressPosition, Qt.size(handsArea.player.width, handsArea.player.height))
        onActiveChanged: if (!active) handsArea.player.stage.endPinch()
    }
}
