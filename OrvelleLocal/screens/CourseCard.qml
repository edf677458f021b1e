import QtQuick
import OrvelleLocal.Screens

// A course in the library grid: poster, title, role and lessons; a click opens it, the context
// menu (right click, long press or the Menu key) offers exporting and deleting it. Made of plain
// items rather than controls: a grid makes dozens at once when a library appears.
Item {
    id: card
    // The course's roles (title, roleLabel, lessonsLine, art, remote, seed, exportLabel, deleteLabel).
    property var course: ({})
    signal open()
    // The course actions are asked for at a point of the card.
    signal menuRequested(real x, real y)
    readonly property bool hasActions: (course.exportLabel || "").length > 0
    readonly property bool hovered: hover.hovered
    // The picture's height for its width: 9:16 frames in the library, 403:288 posters in the catalogue.
    property real posterRatio: 9 / 16
    // Drawn over the picture's corner (the catalogue's download button).
    property alias overlay: overlaySlot.data

    implicitHeight: column.implicitHeight + 12
    activeFocusOnTab: true
    Keys.onReturnPressed: card.open()
    Keys.onEnterPressed: card.open()
    Keys.onSpacePressed: card.open()
    Keys.onMenuPressed: if (hasActions) card.menuRequested(12, 12)
    Accessible.role: Accessible.Button
    Accessible.name: (course.title || "") + ", " + (course.lessonsLine || "")
    Accessible.focusable: true
    Accessible.onPressAction: card.open()
    // Off screen (its bar, sheet or tab hidden), a control is not read either.
    Accessible.ignored: !visible

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: card.open()
        onLongPressed: if (card.hasActions) card.menuRequested(card.width / 2, card.height / 2)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => {
            if (card.hasActions)
                card.menuRequested(eventPoint.position.x, eventPoint.position.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: tap.pressed ? Theme.surfaceStrong : card.hovered ? Qt.rgba(1, 1, 1, 0.06) : Theme.surface
        border.width: card.activeFocus ? 2 : 0
        border.color: Theme.brand
    }

    Column {
        id: column
        width: parent.width
        spacing: 4
        PosterArt {
            url: card.course.art || ""
            remote: card.course.remote || ""
            seed: card.course.seed || ""
            targetWidth: 480
            radius: 12
            width: parent.width
            height: Math.round(width * card.posterRatio)
            Item {
                id: overlaySlot
                z: 3
                anchors.fill: parent
            }
        }
        Text {
            Accessible.ignored: !visible
            text: card.course.roleLabel || ""
            visible: text.length > 0
            color: Theme.brand
            font.pixelSize: Theme.small
            font.weight: Font.DemiBold
            x: 10
            topPadding: 4
        }
        Text {
            Accessible.ignored: !visible
            text: card.course.title || ""
            color: Theme.ink
            font.pixelSize: Theme.body + 1
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            x: 10
            width: parent.width - 20
        }
        Text {
            Accessible.ignored: !visible
            text: card.course.lessonsLine || ""
            color: Theme.inkFaint
            font.pixelSize: Theme.small
            // Longer words take a second line before anything is cut.
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            x: 10
            width: parent.width - 20
        }
    }
}
