import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A course: poster, hero (role, title, meta, Play and Download) and its lessons. Wide windows put
// the poster in a column at the side.
FocusScope {
    id: page
    required property OrvelleLocalApp app
    property alias courseId: vm.courseId
    property alias catalogueCourseId: vm.catalogueCourseId
    property alias model: vm
    property string backLabel: qsTr("Back to the library")
    signal back()

    readonly property bool wide: width > 0 && height > 0 && width >= 1.05 * height
    readonly property real posterWidth: wide ? Math.min(0.46 * width, height * 288 / 403) : width

    Keys.onEscapePressed: page.back()
    Keys.onBackPressed: page.back()

    CoursePageViewModel {
        id: vm
        store: page.app.store
        progress: page.app.progress
        player: page.app.player
        downloads: page.app.downloads
        shareDialog: page.app.shareDialog
        undo: page.app.deletions
        catalogue: page.app.catalogue
        // A course that left the library (deleted, or another folder chosen) closes its page.
        onGoneChanged: if (gone) page.back()
    }

    NavigationBar {
        id: nav
        anchors.left: parent.left
        anchors.right: parent.right
        title: vm.title
        leading: IconButton {
            objectName: "back"
            iconName: "chevron-left"
            label: page.backLabel
            onClicked: page.back()
        }
    }

    Item {
        anchors.top: nav.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PosterArt {
            id: sidePoster
            visible: page.wide
            url: vm.still.length > 0 ? vm.still : vm.art
            remote: vm.art
            seed: vm.seed
            targetWidth: 600
            x: 16
            width: page.posterWidth - 16
            height: Math.min(parent.height - 16, width * 403 / 288)
            radius: 14
        }

        ListView {
            id: lessons
            objectName: "courseLessons"
            anchors.fill: parent
            anchors.leftMargin: page.wide ? page.posterWidth + 8 : 0
            clip: true
            model: vm.lessons
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
            header: ColumnLayout {
                // The height the view last placed the header for.
                property real placed: 0
                width: lessons.width
                spacing: 8
                // The header is made before the page's course is read: when the title and the role
                // arrive it grows, and the list, left at the old top, hid the role under its edge.
                onHeightChanged: {
                    if (lessons.contentY <= -placed + 1)
                        lessons.positionViewAtBeginning()
                    placed = height
                }
                PosterArt {
                    visible: !page.wide
                    url: vm.still.length > 0 ? vm.still : vm.art
                    remote: vm.art
                    seed: vm.seed
                    targetWidth: 800
                    radius: 14
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: Math.min(260, width * 9 / 16)
                }
                TextLabel {
                    text: vm.roleLabel
                    visible: text.length > 0
                    color: Theme.brand
                    font.weight: Font.DemiBold
                    Layout.leftMargin: 16
                    Layout.topMargin: 6
                }
                TextLabel {
                    text: vm.title
                    color: Theme.ink
                    font.pixelSize: Theme.largeTitle
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Accessible.role: Accessible.Heading
                }
                TextLabel {
                    objectName: "courseMeta"
                    text: vm.meta
                    color: Theme.inkDim
                    Layout.leftMargin: 16
                }
                RowLayout {
                    spacing: 10
                    Layout.leftMargin: 16
                    Layout.topMargin: 6
                    Layout.bottomMargin: 12
                    PillButton {
                        objectName: "playCourse"
                        visible: vm.canPlay
                        text: qsTr("Play")
                        iconName: "play"
                        Accessible.name: qsTr("Play %1 from the first lesson").arg(vm.title)
                        onClicked: vm.play()
                    }
                    PillButton {
                        objectName: "downloadMissing"
                        visible: vm.showDownload
                        enabled: vm.downloadEnabled && page.app.downloads !== null
                        prominent: false
                        text: qsTr("Download")
                        iconName: "download"
                        Accessible.name: qsTr("Download the missing lessons of %1").arg(vm.title)
                        onClicked: vm.downloadMissing()
                    }
                }
                TextLabel {
                    visible: vm.emptyText.length > 0
                    text: vm.emptyText
                    color: Theme.inkDim
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                }
            }
            footer: Item { height: 80 }
            delegate: LessonRow {
                required property int index
                required property var model
                objectName: "course.lesson"
                width: ListView.view.width
                lesson: model
                actions: true
                last: index === vm.lessons.count - 1
                onActivated: vm.actOn(index)
                onMenuRequested: (x, y) => lessonMenu.show(this, x, y, index)
            }
        }
    }

    // One menu for every lesson row, aimed at the row that asks.
    FitMenu {
        id: lessonMenu
        objectName: "courseLessonMenu"
        property int row: -1
        property bool watched: false
        function show(item, x, y, index) {
            row = index
            watched = vm.isWatched(vm.lessons, index)
            popup(item, x, y)
        }
        MenuItem {
            objectName: "markWatched"
            text: lessonMenu.watched ? qsTr("Mark as unwatched") : qsTr("Mark as watched")
            icon.source: "image://icon/checkmark/" + Theme.ink
            onTriggered: vm.markWatched(vm.lessons, lessonMenu.row, !lessonMenu.watched)
        }
        MenuItem {
            text: qsTr("Export")
            icon.source: "image://icon/share/" + Theme.ink
            enabled: vm.changesAllowed
            onTriggered: vm.exportRow(lessonMenu.row)
        }
        MenuItem {
            text: qsTr("Delete")
            palette.windowText: Theme.danger
            icon.source: "image://icon/trash/" + Theme.danger
            enabled: vm.changesAllowed
            onTriggered: vm.deleteRow(lessonMenu.row)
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
        message: qsTr("An MP4 opens anywhere, phones and browsers included. Shared as it is, the file is a transport stream, which only players that read transport streams open.")
        choices: [qsTr("Convert to MP4 and share"), qsTr("Share the file as it is")]
        onChosen: choice => vm.finishExport(choice >= 0, choice === 0)
    }

    ChoiceDialog {
        objectName: "deleteDialog"
        open: vm.deleteOpen
        title: qsTr("Delete this video?")
        message: vm.deleteMessage
        choices: [qsTr("Delete")]
        destructive: 0
        onChosen: choice => vm.finishDelete(choice === 0)
    }

    ChoiceDialog {
        open: vm.failure.length > 0
        title: qsTr("Could not finish")
        message: vm.failure
        choices: []
        cancelText: qsTr("OK")
        onChosen: vm.dismissFailure()
    }
}
