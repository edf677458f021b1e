import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import OrvelleLocal.Screens

// The full-window player while a lesson is set: the picture (zoomed and dimmed by the hands), the
// indicator, and over it the controls, which fade while the lesson plays untouched; the queue
// drawer; and the mini player while the app's window is away.
Rectangle {
    id: page
    objectName: "playerPage"
    required property OrvelleLocalApp app
    readonly property PlaybackSession session: vm.session
    // The view model as the page's parts are given it (`vm: vm` would read their own property).
    readonly property PlayerViewModel playerVm: vm
    readonly property PlayerStage stage: vm.stage
    property bool controlsShown: true
    property bool queueOpen: false
    // Narrow windows move the speed, the lesson steps and the queue into a row above the bar.
    readonly property bool narrow: width < 540
    color: "black"
    // Labels and menus over the picture keep the dark colours on a light desktop too.
    palette.windowText: Theme.night.ink
    palette.text: Theme.night.ink
    focus: true
    Component.onCompleted: {
        forceActiveFocus()
        vm.watchWindow(page)
    }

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
    function showChrome() {
        controlsShown = true
        hideTimer.restart()
    }
    function toggleQueue() {
        queueOpen = !queueOpen
        showChrome()
    }
    // A single click: the drawer closes, else the controls show or hide.
    function singleTap() {
        if (queueOpen) {
            queueOpen = false
            showChrome()
        } else if (controlsShown) {
            controlsShown = false
        } else {
            showChrome()
        }
    }

    // The controls hide 4 s after the last touch, only while the lesson plays and nothing is
    // dragged: paused video keeps them; an open drawer keeps them too.
    Timer {
        id: hideTimer
        interval: 4000
        running: true
        onTriggered: {
            if (!page.session || !page.session.playing || page.stage.dragging)
                return
            if (page.queueOpen)
                restart()
            else
                page.controlsShown = false
        }
    }
    // The indicator shows for 0.9 s after its last change.
    Timer {
        id: hudTimer
        interval: 900
        onTriggered: if (page.stage) page.stage.hideHud()
    }
    // mpv zooms and pans the picture itself (it draws straight into the window).
    function applyZoom() {
        if (page.stage)
            vm.player.setZoom(page.stage.zoom, page.stage.offset, Qt.size(page.width, page.height))
    }
    onWidthChanged: applyZoom()
    onHeightChanged: applyZoom()
    Connections {
        target: vm
        function onFillChanged() { page.applyZoom() }
    }
    Connections {
        target: page.stage
        function onZoomChanged() { page.applyZoom() }
        function onHudChanged() { if (page.stage.hudShown) hudTimer.restart() }
        function onTouched() { page.showChrome() }
    }
    Connections {
        target: page.session
        // Playing, skipping, seeking, a new speed or lesson show the controls.
        function onStateChanged() { page.showChrome() }
        function onLessonChanged() { page.showChrome() }
    }

    // The keys are KeyTable's: the shortcuts overlay lists the same table.
    Keys.onPressed: event => {
        const s = page.session
        if (!s)
            return
        const forward = event.key === Qt.Key_Right || event.key === Qt.Key_L || event.key === Qt.Key_BracketRight || event.key === Qt.Key_Up
        switch (KeyTable.playerAction(event.key, event.modifiers)) {
        case "togglePlay": s.togglePlay(); break
        case "step": s.step(forward); break
        case "skip": page.stage.skipBy(forward ? 10 : -10); break
        case "volume": vm.stepVolume(forward ? 1 : -1); break
        case "rate": if (vm.canChangeRate) s.stepRate(forward); break
        case "mute": vm.toggleMute(); break
        case "fullScreen": page.toggleFullScreen(); break
        case "fit": vm.toggleFit(); break
        case "queue": page.toggleQueue(); break
        case "back":
            // The drawer closes first, then full screen is left, then the player closes.
            if (page.queueOpen)
                page.queueOpen = false
            else if (!page.leaveFullScreen())
                vm.close()
            break
        default:
            return
        }
        event.accepted = true
        page.showChrome()
    }

    // The stage: the picture, scaled and moved by the zoom, under the dimming layer that stands
    // for the screen's brightness.
    Item {
        id: stageArea
        anchors.fill: parent
        clip: true
        MpvVideo {
            id: video
            objectName: "video"
            width: stageArea.width
            height: stageArea.height
            // While the mini player shows the lesson, this item lets go of the picture.
            player: vm.pictureInPicture ? null : vm.player
        }
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: page.stage ? (1 - page.stage.brightness) * 0.85 : 0
        }
    }

    // While the mini player has the picture (a lesson that does not play says so instead).
    Column {
        objectName: "miniPlaceholder"
        anchors.centerIn: parent
        spacing: 12
        visible: vm.pictureInPicture && !(page.session !== null && page.session.failure.length > 0)
        z: 2
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "pip"
            size: 44
            color: Theme.night.inkFaint
        }
        TextLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Playing in the mini player")
            color: Theme.night.inkDim
            font.pixelSize: Theme.body
        }
        PillButton {
            overVideo: true
            anchors.horizontalCenter: parent.horizontalCenter
            prominent: false
            text: qsTr("Show it here")
            focusPolicy: Qt.TabFocus
            onClicked: {
                vm.setPictureInPicture(false)
                page.forceActiveFocus()
            }
        }
    }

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
                page.showChrome() // as desktop players do: moving the mouse shows the controls
                return
            }
            const dx = mouse.x - pressAt.x
            const dy = mouse.y - pressAt.y
            if (!dragged && Math.abs(dx) < Qt.styleHints.startDragDistance && Math.abs(dy) < Qt.styleHints.startDragDistance)
                return
            if (page.stage.moveDrag(pressAt, Qt.point(dx, dy), Qt.size(width, height)))
                dragged = true
        }
        onReleased: {
            if (dragged)
                page.stage.endDrag()
            page.stage.endHold()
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
                page.toggleFullScreen()
            else
                burst(mouse.x < width / 2)
        }
        onPressAndHold: if (!dragged) page.stage.beginHold()
        // The wheel sets the volume; with Ctrl it zooms.
        onWheel: wheel => {
            if (wheel.modifiers & Qt.ControlModifier)
                page.stage.wheelZoom(wheel.angleDelta.y / 120, Qt.point(wheel.x, wheel.y), Qt.size(width, height))
            else if (wheel.angleDelta.y !== 0)
                vm.stepVolume(wheel.angleDelta.y / 120)
            page.showChrome()
        }
        function burst(backward) {
            lastBurst = Date.now()
            burstBackward = backward
            page.stage.burst(backward)
        }
        Timer {
            id: clickTimer
            interval: Qt.styleHints.mouseDoubleClickInterval
            onTriggered: page.singleTap()
        }
    }
    // Touchpads and touch screens pinch.
    PinchHandler {
        target: null
        onUpdated: if (active) page.stage.pinch(activeScale, centroid.pressPosition, Qt.size(page.width, page.height))
        onActiveChanged: if (!active) page.stage.endPinch()
    }

    // Playing on a TV: the lesson's picture under what plays where, and the way back.
    CastOverlay {
        anchors.fill: parent
        vm: page.playerVm
        title: page.session ? page.session.title : ""
        onHandled: page.forceActiveFocus()
    }

    // What the last cast came to, or what a TV needs; the MP4 copy is offered here.
    CastNotice {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 70
        width: Math.min(parent.width - 32, implicitWidth)
        z: 3
        vm: page.playerVm
        onHandled: page.forceActiveFocus()
    }

    // Opening, or waiting for data.
    Column {
        anchors.centerIn: parent
        spacing: 10
        // On a TV the overlay says where the lesson is.
        visible: page.session !== null && page.session.stalled && page.session.failure.length === 0 && !vm.casting
        BusyIndicator {
            Accessible.ignored: !visible
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        TextLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.session !== null && page.session.position === 0
            text: qsTr("Opening\u2026")
            color: Theme.night.inkDim
            font.pixelSize: Theme.body
        }
    }

    // A lesson that does not play.
    Rectangle {
        anchors.fill: parent
        visible: page.session !== null && page.session.failure.length > 0
        color: "black"
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 520)
            spacing: 14
            Icon {
                Layout.alignment: Qt.AlignHCenter
                name: "warning"
                size: 40
                color: Theme.night.warn
            }
            TextLabel {
                objectName: "playerFailure"
                Layout.fillWidth: true
                text: page.session ? page.session.failure : ""
                color: Theme.night.ink
                font.pixelSize: Theme.body
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            PillButton {
                overVideo: true
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Close")
                onClicked: vm.close()
            }
        }
    }

    // The indicator: a symbol above its label.
    Rectangle {
        objectName: "hud"
        anchors.centerIn: parent
        visible: page.stage !== null && page.stage.hudShown
        width: Math.max(hudColumn.implicitWidth + 36, 104)
        height: hudColumn.implicitHeight + 28
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.6)
        Accessible.role: Accessible.StaticText
        Accessible.name: hudLabel.text
        Column {
            id: hudColumn
            anchors.centerIn: parent
            spacing: 6
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: page.stage ? page.stage.hudSymbol : ""
                size: 30
            }
            TextLabel {
                id: hudLabel
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.stage ? page.stage.hudLabel : ""
                color: Theme.night.ink
                font.pixelSize: Theme.headline
                font.weight: Font.DemiBold
            }
        }
    }

    // The header.
    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 76
        visible: opacity > 0
        opacity: page.controlsShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        // Dark enough under the texts for a white picture.
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.78) }
            GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.5) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
        }
        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 58
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 10
            IconButton {
                overVideo: true
                objectName: "playerClose"
                focusPolicy: Qt.TabFocus
                iconName: "xmark"
                label: qsTr("Close")
                onClicked: vm.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                TextLabel {
                    objectName: "playerTitle"
                    Layout.fillWidth: true
                    text: page.session ? page.session.title : page.app.player.lessonTitle
                    color: "white"
                    font.pixelSize: Theme.body
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                TextLabel {
                    visible: text.length > 0
                    text: vm.quality
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 10
                    font.weight: Font.Black
                }
            }
            IconButton {
                overVideo: true
                objectName: "playerFit"
                focusPolicy: Qt.TabFocus
                iconName: vm.fill ? "shrink" : "expand"
                label: vm.fill ? qsTr("Fit the whole video") : qsTr("Fill the screen")
                onClicked: {
                    vm.toggleFit()
                    page.showChrome()
                    page.forceActiveFocus()
                }
            }
            IconButton {
                id: outputButton
                overVideo: true
                objectName: "playerOutput"
                focusPolicy: Qt.TabFocus
                iconName: "output"
                iconColor: vm.casting ? Theme.night.brand : "white"
                label: qsTr("Audio and video output")
                onClicked: {
                    vm.openOutputs()
                    outputMenu.popup(outputButton, 0, outputButton.height)
                }
            }
            IconButton {
                overVideo: true
                objectName: "playerPip"
                focusPolicy: Qt.TabFocus
                iconName: "pip"
                label: qsTr("Picture in picture")
                onClicked: {
                    vm.setPictureInPicture(!vm.pictureInPicture)
                    page.forceActiveFocus()
                }
            }
            IconButton {
                overVideo: true
                objectName: "playerFullScreen"
                focusPolicy: Qt.TabFocus
                iconName: vm.fullScreen ? "fullscreen-exit" : "fullscreen"
                label: vm.fullScreen ? qsTr("Leave full screen") : qsTr("Full screen")
                onClicked: {
                    page.toggleFullScreen()
                    page.forceActiveFocus()
                }
            }
        }
    }

    // The overlay's buttons take the keyboard's focus only by Tab, and a click leaves the keys with
    // the page: Space after a click plays or pauses instead of clicking the button again.
    component PlayerButton: OverlayButton {
        keysTo: page
    }
    component RateChip: Button {
        objectName: "rate"
        focusPolicy: Qt.TabFocus
        // A TV that plays at one speed only.
        enabled: vm.canChangeRate
        opacity: enabled ? 1 : 0.4
        text: vm.rateText
        flat: true
        Accessible.name: vm.rateLabel
        onClicked: {
            page.session.cycleRate()
            page.forceActiveFocus()
        }
        implicitHeight: 30
        leftPadding: 10
        rightPadding: 10
        contentItem: Label {
            text: vm.rateText
            color: page.session && page.session.rate === 1 ? Theme.night.inkDim : Theme.night.ink
            font.pixelSize: Theme.small
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: height / 2
            color: page.session && page.session.rate === 1 ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.22)
            border.width: parent.visualFocus ? 2 : 0
            border.color: Theme.night.brand
        }
    }
    component Extras: Row {
        spacing: 2
        RateChip { anchors.verticalCenter: parent.verticalCenter }
        PlayerButton {
            objectName: "previousLesson"
            anchors.verticalCenter: parent.verticalCenter
            glyph: 13
            iconName: "backward-end"
            label: qsTr("Previous lesson")
            enabled: vm.hasPrevious
            onClicked: page.session.step(false)
        }
        PlayerButton {
            objectName: "nextLesson"
            anchors.verticalCenter: parent.verticalCenter
            glyph: 13
            iconName: "forward-end"
            label: qsTr("Next lesson")
            enabled: vm.hasNext
            onClicked: page.session.step(true)
        }
        ToolButton {
            objectName: "queueButton"
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: qsTr("Queue")
            focusPolicy: Qt.TabFocus
            onClicked: page.toggleQueue()
            Keys.onReturnPressed: clicked()
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Queue")
            ToolTip.delay: 600
            contentItem: Row {
                spacing: 6
                Icon { name: "list"; size: 18; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                TextLabel {
                    objectName: "queuePosition"
                    visible: text.length > 0
                    text: vm.queuePosition
                    color: Theme.night.ink
                    font.pixelSize: Theme.small
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                radius: 8
                color: page.queueOpen || parent.down ? Qt.rgba(1, 1, 1, 0.18) : parent.hovered || parent.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                border.width: parent.visualFocus ? 2 : 0
                border.color: Theme.night.brand
            }
        }
    }

    // In narrow windows the speed, the steps and the queue float above the bar.
    Rectangle {
        objectName: "floatingRow"
        visible: page.narrow && header.visible
        opacity: header.opacity
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.bottom: bar.top
        anchors.bottomMargin: -10
        width: floating.implicitWidth + 16
        height: 44
        radius: 22
        color: Qt.rgba(0, 0, 0, 0.62)
        Loader {
            id: floating
            anchors.centerIn: parent
            active: page.narrow
            sourceComponent: Extras {}
        }
    }

    // The bar: back, play, forward, the timeline, and the extras in wide windows.
    Rectangle {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 84
        visible: header.visible
        opacity: header.opacity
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
            PlayerButton {
                glyph: 16
                iconName: "gobackward"
                label: qsTr("Back 10 seconds")
                onClicked: page.stage.skipBy(-10)
            }
            PlayerButton {
                objectName: "playPause"
                glyph: 22
                iconName: page.session && page.session.playing ? "pause" : "play"
                label: page.session && page.session.playing ? qsTr("Pause") : qsTr("Play")
                onClicked: page.session.togglePlay()
            }
            PlayerButton {
                glyph: 16
                iconName: "goforward"
                label: qsTr("Forward 10 seconds")
                onClicked: page.stage.skipBy(10)
            }
            PlayerButton {
                objectName: "muteButton"
                glyph: 16
                iconName: vm.muted || vm.volume === 0 ? "speaker-slash" : "speaker"
                label: vm.muted ? qsTr("Unmute") : qsTr("Mute")
                onClicked: vm.toggleMute()
            }
            Slider {
                id: volumeSlider
                objectName: "volume"
                visible: !page.narrow
                Layout.preferredWidth: 76
                from: 0
                to: 1
                value: vm.volume
                Accessible.name: qsTr("Volume")
                Accessible.ignored: !visible
                focusPolicy: Qt.TabFocus
                stepSize: 0.05
                onMoved: vm.setVolume(value)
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
                text: vm.positionText
                color: Theme.night.ink
                font.pixelSize: Theme.small
                font.family: "DejaVu Sans Mono"
            }
            Slider {
                id: scrubber
                objectName: "scrubber"
                Layout.fillWidth: true
                from: 0
                to: page.session && page.session.duration > 0 ? page.session.duration : 1
                value: page.session ? page.session.position : 0
                Accessible.name: qsTr("Position")
                // Reached by Tab; its arrows step 10 s like the page's.
                focusPolicy: Qt.TabFocus
                Keys.onLeftPressed: event => {
                    page.stage.skipBy(-10)
                    event.accepted = true
                }
                Keys.onRightPressed: event => {
                    page.stage.skipBy(10)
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
                onMoved: page.session.scrub(value)
                onPressedChanged: if (!pressed && page.session) page.session.release()
                // The time under the pointer, above it.
                HoverHandler { id: scrubHover }
                Rectangle {
                    objectName: "scrubTime"
                    readonly property real at: Math.max(0, Math.min(scrubHover.point.position.x - scrubber.leftPadding, scrubber.availableWidth))
                    visible: scrubHover.hovered && page.session !== null && page.session.duration > 0
                    x: Math.max(-scrubber.x, Math.min(scrubber.leftPadding + at - width / 2, scrubber.width - width))
                    y: -height - 2
                    width: scrubTimeLabel.implicitWidth + 14
                    height: scrubTimeLabel.implicitHeight + 8
                    radius: 6
                    color: Qt.rgba(0, 0, 0, 0.78)
                    TextLabel {
                        id: scrubTimeLabel
                        anchors.centerIn: parent
                        text: parent.visible ? vm.timeAt(parent.at, scrubber.availableWidth) : ""
                        color: Theme.night.ink
                        font.pixelSize: Theme.small
                        font.family: "DejaVu Sans Mono"
                    }
                }
            }
            TextLabel {
                objectName: "player.remaining"
                Layout.rightMargin: 6
                text: vm.remainingText
                color: Theme.night.inkDim
                font.pixelSize: Theme.small
                font.family: "DejaVu Sans Mono"
            }
            Loader {
                active: !page.narrow
                visible: active
                Layout.preferredWidth: item ? item.implicitWidth : 0
                Layout.preferredHeight: item ? item.implicitHeight : 0
                sourceComponent: Extras {}
            }
        }
    }

    // The queue drawer, above the controls at the right.
    Rectangle {
        id: drawer
        objectName: "queueDrawer"
        readonly property real listHeight: Math.min(66 * queueList.count, Math.min(Math.max(page.height * 0.55, 150), 320))
        visible: opacity > 0
        opacity: page.queueOpen ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.bottom: page.narrow ? parent.bottom : bar.top
        anchors.bottomMargin: page.narrow ? bar.height + 42 : -10
        transform: Translate { x: page.queueOpen ? 0 : 24; Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } } }
        width: Math.min(Math.max(page.width - 56, 220), 340)
        height: listHeight + 48
        radius: 14
        color: Qt.rgba(0.08, 0.08, 0.09, 0.94)
        border.width: 1
        border.color: Theme.night.line
        Row {
            id: drawerHeader
            x: 14
            y: 12
            spacing: 8
            TextLabel { text: qsTr("Queue"); color: Theme.night.ink; font.pixelSize: Theme.headline; font.weight: Font.DemiBold }
            TextLabel {
                visible: text.length > 0
                text: vm.queuePosition
                color: Theme.night.inkDim
                font.pixelSize: Theme.small
            }
        }
        ListView {
            id: queueList
            objectName: "queueList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: drawerHeader.bottom
            anchors.topMargin: 6
            height: drawer.listHeight
            clip: true
            model: vm.queueRows
            currentIndex: -1
            keyNavigationEnabled: true
            delegate: ItemDelegate {
                id: row
                // A screen reader's press plays the lesson, as a click does; not read while the
                // drawer is closed.
                Accessible.onPressAction: row.clicked()
                Accessible.ignored: !visible
                required property string lessonId
                required property string title
                required property string detail
                required property real watched
                required property string file
                required property string remote
                required property bool current
                required property int index
                readonly property real live: page.session && page.session.duration > 0 ? page.session.position / page.session.duration : row.watched
                readonly property real fraction: row.current ? live : row.watched
                width: ListView.view.width
                height: 66
                Accessible.name: row.title
                Accessible.description: row.detail
                // The row changes with the lesson it starts: its id is read first.
                onClicked: {
                    const id = row.lessonId
                    page.queueOpen = false
                    page.showChrome()
                    vm.choose(id)
                }
                Keys.onReturnPressed: clicked()
                Keys.onMenuPressed: queueMenu.show(row, 12, 12, row.lessonId)
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => queueMenu.show(row, eventPoint.position.x, eventPoint.position.y, row.lessonId)
                }
                background: Rectangle {
                    color: row.current ? Qt.rgba(1, 1, 1, 0.08) : row.hovered || row.visualFocus ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 10
                    PosterArt {
                        Layout.preferredWidth: 72
                        Layout.preferredHeight: 42
                        radius: 6
                        url: row.file
                        remote: row.remote
                        seed: row.lessonId
                        targetWidth: 144
                        glyphSize: 18
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.title
                            color: Theme.night.ink
                            font.pixelSize: Theme.small + 1
                            font.weight: row.current ? Font.DemiBold : Font.Normal
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.detail
                            color: Theme.night.inkFaint
                            font.pixelSize: Theme.small - 1
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 3
                            radius: 1.5
                            visible: row.fraction > 0.005
                            color: Qt.rgba(1, 1, 1, 0.15)
                            Rectangle {
                                width: parent.width * Math.min(1, Math.max(0, row.fraction))
                                height: parent.height
                                radius: parent.radius
                                color: Theme.night.brand
                            }
                        }
                    }
                    Icon {
                        visible: row.current
                        name: "waveform"
                        size: 16
                        color: Theme.night.brand
                    }
                }
            }
        }
    }

    // A queue row's menu (right click or the Menu key).
    Menu {
        id: queueMenu
        objectName: "queueMenu"
        property string lessonId
        property bool watched: false
        function show(item, x, y, id) {
            lessonId = id
            watched = vm.isWatched(id)
            popup(item, x, y)
        }
        onClosed: page.forceActiveFocus()
        MenuItem {
            objectName: "markWatched"
            text: queueMenu.watched ? qsTr("Mark as unwatched") : qsTr("Mark as watched")
            icon.source: "image://icon/checkmark/" + Theme.night.ink
            onTriggered: vm.markWatched(queueMenu.lessonId, !queueMenu.watched)
        }
    }

    // The output menu: this computer's sound outputs, then the TVs and media players found on the
    // network as they answer.
    OutputMenu {
        id: outputMenu
        vm: page.playerVm
        onClosed: page.forceActiveFocus()
    }

    // The mini player: a small window above the others with the picture, play/pause and the
    // way back to the app.
    Loader {
        active: vm.pictureInPicture
        sourceComponent: MiniPlayer {
            vm: page.playerVm
            session: page.session
        }
    }
}
