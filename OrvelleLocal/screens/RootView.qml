import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The three tabs, the library tab with its navigation, the sheets and the full-window player.
FocusScope {
    id: rootView
    required property OrvelleLocalApp app
    property alias model: root
    property alias libraryStack: libraryStack
    // The library browser while it is shown (tests and F5 reach it here).
    property Item browse: null

    RootViewModel {
        id: root
        app: rootView.app
    }

    // A catalogue course on the shared course page.
    function openCatalogueCourse(courseId) {
        root.tab = RootViewModel.Library
        libraryStack.push(coursePage, {catalogueCourseId: courseId})
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_F5 && root.tab === RootViewModel.Library && rootView.browse) {
            rootView.browse.model.rescan()
            event.accepted = true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TabStrip {
            id: tabs
            Layout.fillWidth: true
            model: root
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.tab === RootViewModel.Library ? 0 : root.tab === RootViewModel.Discover ? 1 : 2

            // Library
            ColumnLayout {
                spacing: 0
                StackView {
                    id: libraryStack
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    initialItem: libraryHome
                    // A page pushed takes the keyboard (Escape goes back from a course page).
                    onCurrentItemChanged: Qt.callLater(() => {
                        if (currentItem)
                            currentItem.forceActiveFocus()
                    })
                }
                MoveQuestionBar {
                    Layout.fillWidth: true
                    app: rootView.app
                    question: root.moveQuestion
                }
                ReadBanner {
                    Layout.fillWidth: true
                    visible: root.banner === RootViewModel.Read
                    text: root.readingText
                    onStop: root.stopReading()
                }
                MoveBanner {
                    Layout.fillWidth: true
                    visible: root.banner === RootViewModel.Move
                    text: root.moveText
                    detail: root.moveDetail
                }
                NoteBar {
                    Layout.fillWidth: true
                    text: rootView.app.downloadsNote
                }
            }

            PlaceholderView {
                title: qsTr("Discover")
                iconName: "sparkles"
                line: qsTr("The site's catalogue will be listed here, ready to download a course or a lesson with one click. Until then, orvelle download queues lessons from the command line.")
            }

            PlaceholderView {
                title: qsTr("Downloads")
                iconName: "download"
                line: root.badge > 0 ? qsTr("%1 lessons are downloading. The queue will be shown and steered here.").arg(root.badge)
                                     : qsTr("The download queue will be shown and steered here. orvelle queue shows it from the command line.")
            }
        }
    }

    Component {
        id: libraryHome
        Item {
            objectName: "libraryHome"
            NavigationBar {
                id: nav
                anchors.left: parent.left
                anchors.right: parent.right
                title: root.title
                leading: IconButton {
                    objectName: "folderButton"
                    iconName: "folder"
                    label: qsTr("Library folder")
                    onClicked: root.picking = true
                }
                trailing: IconButton {
                    objectName: "settingsButton"
                    iconName: "sliders"
                    label: qsTr("Library settings")
                    onClicked: root.settings = true
                }
                searchVisible: root.content === RootViewModel.Browser
                onSearchTextChanged: if (browseLoader.item) browseLoader.item.model.query = searchText
            }
            Item {
                anchors.top: nav.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom

                Loader {
                    id: browseLoader
                    anchors.fill: parent
                    active: root.content === RootViewModel.Browser
                    // Made a little per frame, so the window never stops while a big library appears.
                    asynchronous: true
                    sourceComponent: BrowseView {
                        app: rootView.app
                        onOpenCourse: courseId => libraryStack.push(coursePage, {courseId: courseId})
                    }
                    onLoaded: {
                        item.model.query = nav.searchText
                        rootView.browse = item
                    }
                }
                Column {
                    anchors.centerIn: parent
                    spacing: 12
                    visible: root.content === RootViewModel.Reading
                    BusyIndicator {
                        palette.dark: Theme.brand
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: parent.visible
                    }
                    Label {
                        text: qsTr("Reading the folder\u2026")
                        color: Theme.inkDim
                        font.pixelSize: Theme.footnote
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: root.content === RootViewModel.Welcome
                    sourceComponent: WelcomeView {
                        model: root
                        onPick: root.picking = true
                    }
                }
            }
        }
    }

    Component {
        id: coursePage
        CoursePage {
            app: rootView.app
            onBack: libraryStack.pop()
        }
    }

    // The sheets and the player are made when first shown: the window opens without them.
    Loader {
        anchors.fill: parent
        active: root.picking
        sourceComponent: LibraryLocationView {
            app: rootView.app
            Component.onCompleted: open()
            onClosed: root.picking = false
        }
    }

    Loader {
        anchors.fill: parent
        active: root.settings
        sourceComponent: SettingsSheet {
            Component.onCompleted: open()
            onClosed: root.settings = false
        }
    }

    Loader {
        anchors.fill: parent
        active: rootView.app.shareDialog.open
        sourceComponent: ShareSheetDialog {
            dialog: rootView.app.shareDialog
        }
    }

    Loader {
        anchors.fill: parent
        active: rootView.app.player.active
        sourceComponent: PlayerPage {
            app: rootView.app
        }
    }
}
