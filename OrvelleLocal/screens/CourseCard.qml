import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A course in the library grid: poster, title, role and lessons; a click opens it, the context
// menu (right click, long press or the Menu key) offers exporting and deleting it.
ItemDelegate {
    id: card
    // The course's roles (title, roleLabel, lessonsLine, art, remote, seed, exportLabel, deleteLabel).
    property var course: ({})
    signal open()
    // The course actions are asked for at a point of the card.
    signal menuRequested(real x, real y)
    readonly property bool hasActions: (course.exportLabel || "").length > 0

    padding: 0
    topPadding: 0
    bottomPadding: 12
    implicitHeight: column.implicitHeight + 12
    Keys.onReturnPressed: card.open()
    Keys.onEnterPressed: card.open()
    Accessible.name: (course.title || "") + ", " + (course.lessonsLine || "")
    Accessible.role: Accessible.Button
    onClicked: card.open()
    onPressAndHold: if (hasActions) card.menuRequested(card.width / 2, card.height / 2)
    Keys.onMenuPressed: if (hasActions) card.menuRequested(12, 12)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => {
            if (card.hasActions)
                card.menuRequested(eventPoint.position.x, eventPoint.position.y)
        }
    }

    background: Rectangle {
        radius: 12
        color: card.down ? Theme.surfaceStrong : card.hovered ? Qt.rgba(1, 1, 1, 0.06) : Theme.surface
        border.width: card.visualFocus ? 2 : 0
        border.color: Theme.brand
    }

    contentItem: ColumnLayout {
        id: column
        spacing: 4
        PosterArt {
            url: card.course.art || ""
            remote: card.course.remote || ""
            seed: card.course.seed || ""
            targetWidth: 480
            radius: 12
            Layout.fillWidth: true
            Layout.preferredHeight: Math.round(width * 9 / 16)
        }
        Label {
            text: card.course.roleLabel || ""
            visible: text.length > 0
            color: Theme.brand
            font.pixelSize: Theme.small
            font.weight: Font.DemiBold
            Layout.leftMargin: 10
            Layout.topMargin: 4
        }
        Label {
            text: card.course.title || ""
            color: Theme.ink
            font.pixelSize: Theme.body + 1
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
        }
        Label {
            text: card.course.lessonsLine || ""
            color: Theme.inkFaint
            font.pixelSize: Theme.small
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
        }
    }
}
