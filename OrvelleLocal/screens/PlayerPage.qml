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

    PlayerHands {
        anchors.fill: parent
        player: page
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

    PlayerHeader {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        player: page
        onOutputsRequested: button => outputMenu.popup(button, 0, button.height)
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
            sourceComponent: PlayerExtras { player: page }
        }
    }

    PlayerBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        player: page
    }

    QueueDrawer {
        anchors.right: parent.right
        anchors.rightMargin: 14
        player: page
        controlsBar: bar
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
