import QtQuick
import OrvelleLocal.Screens

// One lesson: its number, title, duration and size, the watched part, and what a click does
// (play, or the download state of a lesson that is not here). Plain items rather than controls:
// lists make a screenful of these at once.
Item {
    id: row
    property var lesson: ({})
    property int horizontalMargin: 16
    property bool last: false
    property bool actions: false
    signal activated()
    // The lesson actions (export, delete) are asked for at a point of the row.
    signal menuRequested(real x, real y)

    readonly property bool hasMenu: actions && lesson.hasActions === true
    readonly property bool hovered: hover.hovered
    readonly property bool warning: lesson.stateIcon === "warning"
    enabled: lesson.busy !== true
    implicitHeight: 58
    activeFocusOnTab: true
    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()
    Keys.onSpacePressed: row.activated()
    Keys.onMenuPressed: if (hasMenu) row.menuRequested(12, 12)
    Accessible.role: Accessible.Button
    Accessible.name: (lesson.title || "") + (lesson.detail ? ", " + lesson.detail : "") + (lesson.stateLabel ? ", " + lesson.stateLabel : "")
    Accessible.focusable: true
    Accessible.onPressAction: row.activated()
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: row.activated()
        onLongPressed: if (row.hasMenu) row.menuRequested(row.width / 2, row.height / 2)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => {
            if (row.hasMenu)
                row.menuRequested(eventPoint.position.x, eventPoint.position.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: tap.pressed ? Theme.surfaceStrong : row.hovered ? Theme.surface : "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: Theme.brand
    }
    Rectangle {
        visible: !row.last
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: row.horizontalMargin
        anchors.rightMargin: row.horizontalMargin
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line
    }

    Text {
        id: number
        Accessible.ignored: !visible
        visible: text.length > 0
        text: row.lesson.indexText || ""
        color: Theme.inkFaint
        font.family: "DejaVu Sans Mono"
        font.pixelSize: Theme.small
        x: row.horizontalMargin
        width: visible ? 24 : 0
        anchors.verticalCenter: parent.verticalCenter
    }
    Column {
        spacing: 3
        anchors.verticalCenter: parent.verticalCenter
        x: number.x + (number.visible ? number.width + 12 : 0)
        width: trailing.x - x - 12
        Text {
            Accessible.ignored: !visible
            text: row.lesson.title || ""
            color: row.enabled ? Theme.ink : Theme.inkFaint
            font.pixelSize: Theme.body
            elide: Text.ElideRight
            width: parent.width
        }
        Row {
            spacing: 8
            Text {
                Accessible.ignored: !visible
                text: row.lesson.detail || ""
                visible: text.length > 0
                color: Theme.inkFaint
                font.pixelSize: Theme.small
            }
            Row {
                visible: row.lesson.cloud === true
                spacing: 4
                Icon { name: "cloud"; size: 13; color: Theme.warn; anchors.verticalCenter: parent.verticalCenter }
                Text { Accessible.ignored: !visible; text: qsTr("Cloud only"); color: Theme.warn; font.pixelSize: Theme.small }
            }
            Rectangle {
                visible: (row.lesson.progress || -1) >= 0
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: 3
                radius: 1.5
                color: Theme.line
                Rectangle {
                    height: parent.height
                    radius: 1.5
                    width: parent.width * Math.max(0, row.lesson.progress || 0)
                    color: Theme.brand
                }
            }
        }
    }
    Row {
        id: trailing
        spacing: 12
        anchors.verticalCenter: parent.verticalCenter
        x: row.width - row.horizontalMargin - width
        Text {
            Accessible.ignored: !visible
            visible: !row.lesson.playable && text.length > 0
            text: row.lesson.stateLabel || ""
            color: row.warning ? Theme.warn : Theme.inkDim
            font.pixelSize: Theme.small
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 180)
            anchors.verticalCenter: parent.verticalCenter
        }
        Icon {
            name: row.lesson.stateIcon || ""
            size: 20
            color: row.warning ? Theme.warn : Theme.brand
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
