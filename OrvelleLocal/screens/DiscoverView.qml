import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The Discover tab: the site's catalogue by kind, role and search; a course opens its page, a
// lesson plays when it is here and is queued otherwise.
FocusScope {
    id: discover
    required property OrvelleLocalApp app
    property alias model: vm
    // The list on screen: the course grid or the lessons.
    readonly property ListView list: vm.kind === "course" ? courseList : lessonList
    property alias searchField: nav.searchField
    signal openCourse(string courseId)

    readonly property int margin: 16
    readonly property int cardSpacing: 12
    readonly property int cardWidth: Math.floor((courseList.width - 2 * margin - (vm.columns - 1) * cardSpacing) / vm.columns)

    DiscoverViewModel {
        id: vm
        store: discover.app.store
        player: discover.app.player
        downloads: discover.app.downloads
        catalogue: discover.app.catalogue
        queueNote: discover.app.downloadsNote
        query: nav.searchText
        columns: Math.max(1, Math.floor((courseList.width - 2 * discover.margin + discover.cardSpacing) / (158 + discover.cardSpacing)))
    }

    // The tab asks for the catalogue when it is first shown (a cached one is kept meanwhile).
    Component.onCompleted: vm.load(false)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 || (event.key === Qt.Key_R && (event.modifiers & Qt.ControlModifier))) {
            vm.load(true)
            event.accepted = true
        }
    }

    NavigationBar {
        id: nav
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Discover")
        searchVisible: true
        searchField.placeholderText: qsTr("Search the catalogue")
        searchField.Accessible.name: qsTr("Search the catalogue")
        trailing: IconButton {
            objectName: "refreshCatalogue"
            iconName: "refresh"
            label: qsTr("Refresh catalogue")
            enabled: !vm.loading
            onClicked: vm.load(true)
        }
    }

    // Who runs the queue when it is not this app; then and while a refresh fails, the strip says why.
    ColumnLayout {
        id: notes
        anchors.top: nav.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
        NoteBar {
            objectName: "queueNote"
            Layout.fillWidth: true
            text: vm.queueNote
        }
        Rectangle {
            objectName: "refreshFailure"
            visible: vm.content === DiscoverViewModel.Listed && vm.error.length > 0 && !vm.loading
            Layout.fillWidth: true
            implicitHeight: visible ? failureRow.implicitHeight + 16 : 0
            color: Theme.surface
            RowLayout {
                id: failureRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 16
                spacing: 10
                Icon { name: "wifi-exclamation"; size: 18; color: Theme.warn }
                TextLabel {
                    text: vm.error
                    color: Theme.inkDim
                    font.pixelSize: Theme.small
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                PillButton {
                    text: qsTr("Try again")
                    prominent: false
                    onClicked: vm.load(true)
                }
            }
        }
    }

    Item {
        anchors.top: notes.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Without a catalogue: fetching it, or why it could not be fetched.
        Column {
            objectName: "catalogueLoading"
            anchors.centerIn: parent
            spacing: 12
            visible: vm.content === DiscoverViewModel.Loading
            BusyIndicator {
                Accessible.ignored: !visible
                anchors.horizontalCenter: parent.horizontalCenter
                palette.dark: Theme.brand
                running: parent.visible
            }
            TextLabel {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Fetching the catalogue\u2026")
                color: Theme.inkDim
                font.pixelSize: Theme.footnote
            }
        }
        Column {
            objectName: "catalogueFailure"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 14
            visible: vm.content === DiscoverViewModel.Failed
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "wifi-exclamation"
                size: 44
                color: Theme.warn
            }
            TextLabel {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: vm.error
                color: Theme.ink
                wrapMode: Text.Wrap
            }
            PillButton {
                objectName: "tryAgain"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Try again")
                onClicked: vm.load(true)
            }
        }

        // Courses as a grid (rows of cards), lessons as one row each; both lists carry the
        // summary, the kind picker, the chips and the section's header above their rows.
        ListView {
            id: courseList
            objectName: "discoverCourses"
            anchors.fill: parent
            visible: vm.content === DiscoverViewModel.Listed && vm.kind === "course"
            model: vm.rows
            clip: true
            cacheBuffer: 800
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
            header: listHeader
            footer: listFooter
            delegate: Loader {
                required property int first
                required property int count
                width: ListView.view.width
                sourceComponent: courseRow
            }
        }
        ListView {
            id: lessonList
            objectName: "discoverLessons"
            anchors.fill: parent
            visible: vm.content === DiscoverViewModel.Listed && vm.kind !== "course"
            model: vm.lessons
            clip: true
            reuseItems: true
            cacheBuffer: 800
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
            header: listHeader
            footer: listFooter
            delegate: LessonRow {
                required property var model
                required property int index
                width: ListView.view.width
                lesson: model
                horizontalMargin: discover.margin
                last: index === vm.lessons.count - 1
                // Downloads belong to the queue's owner: a row that would queue waits for it.
                enabled: model.busy !== true && (model.playable === true || vm.canQueue)
                onActivated: vm.act(index)
            }
        }
    }

    Component {
        id: listHeader
        Column {
            width: ListView.view ? ListView.view.width : 0
            Loader { width: parent.width; sourceComponent: summary }
            Loader { width: parent.width; active: vm.chips.length > 0; sourceComponent: chips }
            Loader { width: parent.width; active: vm.nothingMatches.length === 0; sourceComponent: sectionHeader }
        }
    }

    Component {
        id: listFooter
        Item {
            width: ListView.view ? ListView.view.width : 0
            implicitHeight: nothingLabel.visible ? nothingLabel.implicitHeight : 24
            height: implicitHeight
            TextLabel {
                id: nothingLabel
                objectName: "discoverNothing"
                visible: vm.nothingMatches.length > 0
                width: parent.width
                text: vm.nothingMatches
                color: Theme.inkDim
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                topPadding: 60
            }
        }
    }

    Component {
        id: summary
        ColumnLayout {
            spacing: 4
            Item { implicitHeight: 8 }
            TextLabel {
                objectName: "discoverSummary"
                text: vm.summary
                color: Theme.ink
                font.pixelSize: Theme.title
                font.weight: Font.Bold
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.leftMargin: discover.margin
                Layout.rightMargin: discover.margin
            }
            TextLabel {
                objectName: "discoverDetail"
                text: vm.summaryDetail
                color: Theme.inkDim
                font.pixelSize: Theme.small
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.leftMargin: discover.margin
                Layout.rightMargin: discover.margin
                Layout.bottomMargin: 12
            }
            // The kind picker: one segmented control, arrow keys move the choice.
            Rectangle {
                id: picker
                objectName: "kindPicker"
                Layout.leftMargin: discover.margin
                Layout.bottomMargin: 14
                implicitWidth: kindRow.implicitWidth + 6
                implicitHeight: 36
                radius: 10
                color: Theme.surface
                border.width: activeFocus ? 2 : 0
                border.color: Theme.brand
                activeFocusOnTab: true
                Accessible.ignored: !visible
                Accessible.role: Accessible.PageTabList
                Accessible.name: qsTr("Kind")
                function step(by) {
                    const kinds = vm.kinds
                    let at = kinds.findIndex(k => k.selected)
                    at = Math.max(0, Math.min(kinds.length - 1, at + by))
                    vm.kind = kinds[at].value
                }
                Keys.onLeftPressed: step(-1)
                Keys.onRightPressed: step(1)
                Row {
                    id: kindRow
                    anchors.centerIn: parent
                    spacing: 2
                    Repeater {
                        model: vm.kinds
                        delegate: Rectangle {
                            id: segment
                            required property var modelData
                            objectName: "kind:" + modelData.label
                            width: segmentLabel.implicitWidth + 32
                            height: 30
                            radius: 8
                            color: modelData.selected ? Theme.surfaceStrong : segmentHover.hovered ? Qt.rgba(1, 1, 1, 0.03) : "transparent"
                            Accessible.role: Accessible.PageTab
                            Accessible.name: modelData.label
                            Accessible.checkable: true
                            Accessible.checked: modelData.selected
                            Accessible.onPressAction: vm.kind = modelData.value
                            Accessible.ignored: !visible
                            HoverHandler { id: segmentHover; cursorShape: Qt.PointingHandCursor }
                            TapHandler { onTapped: vm.kind = segment.modelData.value }
                            Text {
                                id: segmentLabel
                                Accessible.ignored: !visible
                                anchors.centerIn: parent
                                text: segment.modelData.label
                                color: segment.modelData.selected ? Theme.ink : Theme.inkDim
                                font.pixelSize: Theme.body
                                font.weight: segment.modelData.selected ? Font.DemiBold : Font.Normal
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: chips
        Flow {
            objectName: "discoverChips"
            spacing: 8
            leftPadding: discover.margin
            rightPadding: discover.margin
            bottomPadding: 20
            Repeater {
                model: vm.chips
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: modelData.selected
                    function choose() { vm.role = modelData.value }
                    objectName: "discoverChip:" + modelData.label
                    implicitWidth: chipLabel.implicitWidth + 28
                    implicitHeight: 32
                    radius: height / 2
                    color: selected ? Theme.brand : chipHover.hovered ? Theme.surfaceStrong : Theme.surface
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
                    HoverHandler { id: chipHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: chip.choose() }
                    Text {
                        id: chipLabel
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
        id: sectionHeader
        SectionHeader {
            title: vm.kind === "course" ? qsTr("Courses") : vm.kind === "video" ? qsTr("Videos") : qsTr("Commentaries")
            detail: vm.sectionDetail
            leftPadding: discover.margin
            rightPadding: discover.margin
            bottomPadding: 10
        }
    }

    Component {
        id: courseRow
        Row {
            id: cardRow
            readonly property int first: parent ? parent.first : 0
            readonly property int count: parent ? parent.count : 0
            leftPadding: discover.margin
            spacing: discover.cardSpacing
            bottomPadding: discover.cardSpacing
            Repeater {
                model: cardRow.count
                delegate: CourseCard {
                    id: card
                    required property int index
                    ModelRow {
                        id: source
                        model: vm.courses
                        row: cardRow.first + card.index
                    }
                    course: source.value
                    width: discover.cardWidth
                    posterRatio: 403 / 288
                    onOpen: discover.openCourse(course.courseId)
                    overlay: IconButton {
                        objectName: "queueCourse"
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        visible: card.course.downloadable === true
                        enabled: vm.canQueue
                        iconName: "download-circle"
                        iconColor: Theme.ink
                        label: qsTr("Download %1").arg(card.course.title || "")
                        background: Rectangle {
                            radius: width / 2
                            color: Qt.rgba(0, 0, 0, 0.55)
                        }
                        onClicked: vm.queueCourse(card.course.courseId)
                    }
                }
            }
        }
    }
}
