import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The library browser: summary, continue watching, role chips, courses, videos, commentaries.
Item {
    id: browse
    required property OrvelleLocalApp app
    property alias model: vm
    property alias list: list
    signal openCourse(string courseId)

    readonly property int margin: 16
    readonly property int cardSpacing: 12
    readonly property int cardWidth: Math.floor((list.width - 2 * margin - (vm.columns - 1) * cardSpacing) / vm.columns)

    BrowseViewModel {
        id: vm
        store: browse.app.store
        progress: browse.app.progress
        player: browse.app.player
        downloads: browse.app.downloads
        shareDialog: browse.app.shareDialog
        undo: browse.app.deletions
        // Cards between 158 and 240 wide, as many as fit.
        columns: Math.max(1, Math.floor((list.width - 2 * browse.margin + browse.cardSpacing) / (158 + browse.cardSpacing)))
    }

    ListView {
        id: list
        objectName: "browseList"
        anchors.fill: parent
        model: vm.rows
        clip: true
        reuseItems: true
        cacheBuffer: 800
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
        footer: Item { height: 24 }
        delegate: Item {
            id: row
            required property string kind
            required property int first
            required property int count
            required property int index
            readonly property alias item: content.item
            width: ListView.view.width
            // Until its content is made a row holds the height it will about have: rows of no
            // height would have the list make every row of the library to fill the screen. The
            // content is sized by its width only, so its height never feeds back into this one.
            height: content.item ? content.item.implicitHeight
                                 : kind === "courses" ? Math.round(browse.cardWidth * 9 / 16) + 76
                                 : kind === "video" || kind === "commentary" ? 58 : 48
            Loader {
                id: content
                width: parent.width
                readonly property int first: row.first
                readonly property int count: row.count
                sourceComponent: row.kind === "summary" ? summary
                               : row.kind === "shelf" ? shelf
                               : row.kind === "chips" ? chips
                               : row.kind === "coursesHeader" ? coursesHeader
                               : row.kind === "courses" ? courseRow
                               : row.kind === "videosHeader" ? videosHeader
                               : row.kind === "video" ? videoRow
                               : row.kind === "commentariesHeader" ? commentariesHeader
                               : row.kind === "commentary" ? commentaryRow
                               : nothing
            }
        }
    }

    Component {
        id: summary
        ColumnLayout {
            spacing: 4
            Item { implicitHeight: 8 }
            TextLabel {
                objectName: "summary"
                text: vm.summary
                color: Theme.ink
                font.pixelSize: Theme.title
                font.weight: Font.Bold
                Layout.leftMargin: browse.margin
                Layout.rightMargin: browse.margin
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            RowLayout {
                Layout.leftMargin: browse.margin
                Layout.rightMargin: browse.margin
                Layout.bottomMargin: 14
                TextLabel {
                    text: vm.summaryDetail
                    color: Theme.inkDim
                    font.pixelSize: Theme.small
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                IconButton {
                    objectName: "rescan"
                    iconName: "refresh"
                    label: qsTr("Read the folder again")
                    implicitWidth: 30
                    implicitHeight: 30
                    onClicked: vm.rescan()
                }
            }
        }
    }

    Component {
        id: shelf
        ColumnLayout {
            spacing: 10
            SectionHeader {
                title: qsTr("Continue watching")
                Layout.leftMargin: browse.margin
                Layout.rightMargin: browse.margin
                Layout.fillWidth: true
            }
            ListView {
                id: shelfList
                objectName: "shelf"
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: vm.shelf
                leftMargin: browse.margin
                rightMargin: browse.margin
                implicitHeight: 168
                Layout.fillWidth: true
                Layout.bottomMargin: 22
                boundsBehavior: Flickable.StopAtBounds
                delegate: ItemDelegate {
                    id: card
                    required property int index
                    required property string title
                    required property string still
                    required property string remote
                    required property real progress
                    width: 220
                    height: 168
                    padding: 0
                    topPadding: 0
                    bottomPadding: 8
                    Accessible.name: qsTr("Resume %1").arg(title)
                    onClicked: vm.playShelf(index)
                    background: Rectangle {
                        radius: 12
                        color: card.hovered ? Theme.surfaceStrong : Theme.surface
                        border.width: card.visualFocus ? 2 : 0
                        border.color: Theme.brand
                    }
                    contentItem: ColumnLayout {
                        spacing: 6
                        PosterArt {
                            url: card.still
                            remote: card.remote
                            seed: card.title
                            targetWidth: 440
                            glyphSize: 30
                            radius: 12
                            Layout.fillWidth: true
                            Layout.preferredHeight: 124
                            Rectangle {
                                z: 2
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                height: 4
                                color: Qt.rgba(0, 0, 0, 0.4)
                                visible: card.progress >= 0
                                Rectangle {
                                    height: parent.height
                                    width: parent.width * Math.max(0, card.progress)
                                    color: Theme.brand
                                }
                            }
                        }
                        TextLabel {
                            text: card.title
                            color: Theme.ink
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                        }
                    }
                }
            }
        }
    }

    Component {
        id: chips
        Flow {
            objectName: "roleChips"
            spacing: 8
            leftPadding: browse.margin
            rightPadding: browse.margin
            bottomPadding: 22
            Repeater {
                model: vm.chips
                // Plain items: the chips are made with the first screenful of the library.
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: modelData.selected
                    function choose() { vm.role = modelData.value }
                    objectName: "chip:" + modelData.label
                    implicitWidth: label.implicitWidth + 28
                    implicitHeight: 32
                    radius: height / 2
                    color: selected ? Theme.brand : hover.hovered ? Theme.surfaceStrong : Theme.surface
                    border.width: activeFocus ? 2 : 1
                    border.color: activeFocus ? Theme.ink : Theme.line
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.label
                    Accessible.checkable: true
                    Accessible.checked: selected
                    Accessible.focusable: true
                    Accessible.onPressAction: choose()
                    Accessible.ignored: !visible
                    Keys.onReturnPressed: choose()
                    Keys.onEnterPressed: choose()
                    Keys.onSpacePressed: choose()
                    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: chip.choose() }
                    Text {
                        id: label
                        Accessible.ignored: !visible
                        anchors.centerIn: parent
                        text: chip.modelData.label
                        color: chip.selected ? Theme.onBrand : Theme.ink
                        font.pixelSize: Theme.body
                        font.weight: chip.selected ? Font.DemiBold : Font.Normal
                    }
                }
            }
        }
    }

    Component {
        id: coursesHeader
        SectionHeader {
            title: qsTr("Courses")
            detail: vm.coursesDetail
            leftPadding: browse.margin
            rightPadding: browse.margin
            bottomPadding: 10
        }
    }

    Component {
        id: courseRow
        Row {
            id: cardRow
            readonly property int first: parent ? parent.first : 0
            readonly property int count: parent ? parent.count : 0
            leftPadding: browse.margin
            spacing: browse.cardSpacing
            bottomPadding: browse.cardSpacing
            Repeater {
                model: cardRow.count
                delegate: CourseCard {
                    required property int index
                    ModelRow {
                        id: source
                        model: vm.courses
                        row: cardRow.first + index
                    }
                    course: source.value
                    width: browse.cardWidth
                    onOpen: browse.openCourse(course.courseId)
                    onMenuRequested: (x, y) => courseMenu.show(this, x, y, course.courseId, course)
                }
            }
        }
    }

    Component {
        id: videosHeader
        SectionHeader {
            title: qsTr("Videos")
            detail: vm.videosDetail
            leftPadding: browse.margin
            rightPadding: browse.margin
            topPadding: 12
            bottomPadding: 4
        }
    }

    Component {
        id: videoRow
        LessonRow {
            readonly property int first: parent ? parent.first : 0
            ModelRow {
                id: source
                model: vm.videos
                row: first
            }
            lesson: source.value
            horizontalMargin: browse.margin
            objectName: "videoRow"
            last: first === vm.videos.count - 1
            actions: true
            onActivated: vm.playVideo(first)
            onMenuRequested: (x, y) => lessonMenu.show(this, x, y, vm.videos, first)
        }
    }

    Component {
        id: commentariesHeader
        SectionHeader {
            title: qsTr("Commentaries")
            detail: vm.commentariesDetail
            leftPadding: browse.margin
            rightPadding: browse.margin
            topPadding: 22
            bottomPadding: 4
        }
    }

    Component {
        id: commentaryRow
        LessonRow {
            readonly property int first: parent ? parent.first : 0
            ModelRow {
                id: source
                model: vm.commentaries
                row: first
            }
            lesson: source.value
            horizontalMargin: browse.margin
            last: first === vm.commentaries.count - 1
            actions: true
            onActivated: vm.playCommentary(first)
            onMenuRequested: (x, y) => lessonMenu.show(this, x, y, vm.commentaries, first)
        }
    }

    Component {
        id: nothing
        TextLabel {
            objectName: "nothingMatches"
            text: vm.nothingMatches
            color: Theme.inkDim
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            topPadding: 60
        }
    }

    // One menu for every video and commentary row, aimed at the row that asks.
    FitMenu {
        id: lessonMenu
        objectName: "lessonMenu"
        property LessonListModel rows: null
        property int row: -1
        property bool watched: false
        function show(item, x, y, list, index) {
            lessonMenu.rows = list
            lessonMenu.row = index
            lessonMenu.watched = vm.isWatched(list, index)
            popup(item, x, y)
        }
        MenuItem {
            objectName: "markWatched"
            text: lessonMenu.watched ? qsTr("Mark as unwatched") : qsTr("Mark as watched")
            icon.source: "image://icon/checkmark/" + Theme.ink
            onTriggered: vm.markWatched(lessonMenu.rows, lessonMenu.row, !lessonMenu.watched)
        }
    }

    // One menu for every course card, filled for the card that asks.
    FitMenu {
        id: courseMenu
        property string courseId
        property var actions: ({})
        function show(card, x, y, id, labels) {
            courseId = id
            actions = labels
            popup(card, x, y)
        }
        MenuItem {
            text: courseMenu.actions.exportLabel || ""
            icon.source: "image://icon/share/" + Theme.ink
            enabled: vm.changesAllowed
            onTriggered: vm.exportCourse(courseMenu.courseId)
        }
        MenuItem {
            text: courseMenu.actions.deleteLabel || ""
            palette.windowText: Theme.danger
            icon.source: "image://icon/trash/" + Theme.danger
            enabled: vm.changesAllowed
            onTriggered: vm.deleteCourse(courseMenu.courseId)
        }
    }

    ExportBanner {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        exporter: vm.exporter
    }

    ChoiceDialog {
        objectName: "exportDialog"
        open: vm.exportOpen
        title: vm.exportTitle
        message: vm.exportMessage
        choices: [qsTr("Convert to MP4 and share"), qsTr("Share the videos as they are")]
        onChosen: choice => vm.finishExport(choice >= 0, choice === 0)
    }

    ChoiceDialog {
        objectName: "deleteDialog"
        open: vm.deleteOpen
        title: vm.deleteTitle
        message: vm.deleteMessage
        choices: [qsTr("Delete")]
        destructive: 0
        onChosen: choice => vm.finishDelete(choice === 0)
    }

    ChoiceDialog {
        objectName: "failureDialog"
        open: vm.failure.length > 0
        title: qsTr("Could not finish")
        message: vm.failure
        choices: []
        cancelText: qsTr("OK")
        onChosen: vm.dismissFailure()
    }
}
