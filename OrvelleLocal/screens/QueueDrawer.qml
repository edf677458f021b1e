import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The queue drawer: the lessons of the course or list with their posters and how much of each was
// watched; a click plays one, a right click or the Menu key opens its menu.
Rectangle {
    id: drawer
    objectName: "queueDrawer"
    // The player page: its state (controls shown, the queue open, narrow) and its actions.
    required property Item player
    // The bar it stands on in wide windows.
    required property Item controlsBar
    readonly property PlayerViewModel vm: player.playerVm
    readonly property real listHeight: Math.min(66 * queueList.count, Math.min(Math.max(drawer.player.height * 0.55, 150), 320))
    visible: opacity > 0
    opacity: drawer.player.queueOpen ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } }
    anchors.bottom: drawer.player.narrow ? parent.bottom : drawer.controlsBar.top
    anchors.bottomMargin: drawer.player.narrow ? drawer.controlsBar.height + 42 : -10
    transform: Translate { x: drawer.player.queueOpen ? 0 : 24; Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.OutQuad } } }
    width: Math.min(Math.max(drawer.player.width - 56, 220), 340)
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
            text: drawer.vm.queuePosition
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
        model: drawer.vm.queueRows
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
            readonly property real live: drawer.player.session && drawer.player.session.duration > 0 ? drawer.player.session.position / drawer.player.session.duration : row.watched
            readonly property real fraction: row.current ? live : row.watched
            width: ListView.view.width
            height: 66
            Accessible.name: row.title
            Accessible.description: row.detail
            // The row changes with the lesson it starts: its id is read first.
            onClicked: {
                const id = row.lessonId
                drawer.player.queueOpen = false
                drawer.player.showChrome()
                drawer.vm.choose(id)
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

    // A queue row's menu (right click or the Menu key).
    FitMenu {
        id: queueMenu
        objectName: "queueMenu"
        property string lessonId
        property bool watched: false
        function show(item, x, y, id) {
            lessonId = id
            watched = drawer.vm.isWatched(id)
            popup(item, x, y)
        }
        onClosed: drawer.player.forceActiveFocus()
        MenuItem {
            objectName: "markWatched"
            text: queueMenu.watched ? qsTr("Mark as unwatched") : qsTr("Mark as watched")
            icon.source: "image://icon/checkmark/" + Theme.night.ink
            onTriggered: drawer.vm.markWatched(queueMenu.lessonId, !queueMenu.watched)
        }
    }
}
