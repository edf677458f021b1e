import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// One lesson: its number, title, duration and size, the watched part, and what a click does
// (play, or the download state of a lesson that is not here).
ItemDelegate {
    id: row
    property var lesson: ({})
    property int horizontalMargin: 16
    property bool last: false
    property bool actions: false
    signal activated()
    // The lesson actions (export, delete) are asked for at a point of the row.
    signal menuRequested(real x, real y)

    readonly property bool hasMenu: actions && lesson.hasActions === true
    enabled: lesson.busy !== true
    implicitHeight: 58
    leftPadding: horizontalMargin
    rightPadding: horizontalMargin
    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()
    Accessible.name: (lesson.title || "") + (lesson.detail ? ", " + lesson.detail : "") + (lesson.stateLabel ? ", " + lesson.stateLabel : "")
    onClicked: row.activated()
    onPressAndHold: if (hasMenu) row.menuRequested(row.width / 2, row.height / 2)
    Keys.onMenuPressed: if (hasMenu) row.menuRequested(12, 12)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => {
            if (row.hasMenu)
                row.menuRequested(eventPoint.position.x, eventPoint.position.y)
        }
    }

    background: Rectangle {
        color: row.down ? Theme.surfaceStrong : row.hovered ? Theme.surface : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: Theme.brand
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
    }

    contentItem: RowLayout {
        spacing: 12
        Label {
            visible: (row.lesson.indexText || "").length > 0
            text: row.lesson.indexText || ""
            color: Theme.inkFaint
            font.family: "DejaVu Sans Mono"
            font.pixelSize: Theme.small
            Layout.preferredWidth: 24
        }
        ColumnLayout {
            spacing: 3
            Layout.fillWidth: true
            Label {
                text: row.lesson.title || ""
                color: row.enabled ? Theme.ink : Theme.inkFaint
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                spacing: 8
                Label {
                    text: row.lesson.detail || ""
                    visible: text.length > 0
                    color: Theme.inkFaint
                    font.pixelSize: Theme.small
                }
                RowLayout {
                    visible: row.lesson.cloud === true
                    spacing: 4
                    Icon { name: "cloud"; size: 13; color: Theme.warn }
                    Label { text: "iCloud"; color: Theme.warn; font.pixelSize: Theme.small }
                }
                Rectangle {
                    visible: (row.lesson.progress || -1) >= 0
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 3
                    radius: 1.5
                    color: Theme.line
                    Rectangle {
                        height: parent.height
                        radius: 1.5
                        width: parent.width * Math.max(0, row.lesson.progress || 0)
                        color: Theme.brand
                    }
                }
                Item { Layout.fillWidth: true }
            }
        }
        Label {
            visible: !row.lesson.playable && (row.lesson.stateLabel || "").length > 0
            text: row.lesson.stateLabel || ""
            color: row.lesson.stateIcon === "warning" ? Theme.warn : Theme.inkDim
            font.pixelSize: Theme.small
            elide: Text.ElideRight
            Layout.maximumWidth: 180
        }
        Icon {
            name: row.lesson.stateIcon || ""
            size: 20
            color: row.lesson.stateIcon === "warning" ? Theme.warn : Theme.brand
        }
    }
}
