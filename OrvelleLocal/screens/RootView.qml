import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import OrvelleLocal.Screens

// The three tabs, the library tab with its navigation, the sheets and the full-window player.
FocusScope {
    id: rootView
    required property OrvelleLocalApp app
    property alias model: root
    property alias libraryStack: libraryStack
    // The library browser while it is shown (tests and F5 reach it here).
    property Item browse: null
    // The shortcuts overlay and the About box while they are open.
    readonly property alias shortcutsSheet: shortcutsLoader.item
    readonly property alias aboutDialog: aboutLoader.item

    RootViewModel {
        id: root
        app: rootView.app
    }

    // Where the keys were before the player opened: they go back there when it closes (Escape
    // leaves a course page again).
    property Item focusBeforePlayer: null
    function insidePlayer(item) {
        for (let i = item; i; i = i.parent) {
            if (i.objectName === "playerPage")
                return true
        }
        return false
    }
    Connections {
        target: rootView.Window.window
        function onActiveFocusItemChanged() {
            const item = rootView.Window.activeFocusItem
            if (item && item !== rootView.Window.contentItem && item !== playerLoader && !rootView.insidePlayer(item))
                rootView.focusBeforePlayer = item
        }
    }

    property Item discoverStackItem: null
    // The Discover screen and the Downloads screen while they are made.
    property Item discover: null
    property Item downloads: null

    // A catalogue course on the shared course page, inside the Discover tab.
    function openCatalogueCourse(courseId) {
        root.tab = RootViewModel.Discover
        if (!rootView.discoverStackItem)
            return
        rootView.discoverStackItem.push(catalogueCoursePage, {catalogueCourseId: courseId})
    }

    // Back to the catalogue's list from any page above it.
    function backToDiscover() {
        if (rootView.discoverStackItem)
            rootView.discoverStackItem.pop(null)
    }

    // The window's shortcuts. Under the full-window player only Quit and the list stay: its keys
    // are the player's.
    Shortcut {
        sequence: KeyTable.settings
        enabled: !playerLoader.active
        onActivated: root.settings = true
    }
    Shortcut {
        // Ctrl+? is typed with Shift on most layouts; some platforms report the Shift.
        sequences: [KeyTable.shortcuts, "Ctrl+Shift+?", "Ctrl+/", "F1"]
        onActivated: shortcutsLoader.active = true
    }
    Shortcut {
        sequence: KeyTable.quit
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: KeyTable.search
        enabled: !playerLoader.active
        onActivated: rootView.focusSearch()
    }
    Repeater {
        model: [RootViewModel.Library, RootViewModel.Discover, RootViewModel.Downloads]
        delegate: Item {
            required property int index
            required property int modelData
            Shortcut {
                sequence: KeyTable.tabs[index]
                enabled: !playerLoader.active
                onActivated: root.tab = modelData
            }
        }
    }

    // Ctrl+F: the search field of the library's list or the catalogue (Downloads has none: the
    // library's is taken).
    function focusSearch() {
        if (root.tab === RootViewModel.Discover) {
            rootView.backToDiscover()
            if (rootView.discover)
                rootView.discover.searchField.forceActiveFocus()
            return
        }
        root.tab = RootViewModel.Library
        libraryStack.pop(null)
        const home = libraryStack.currentItem
        if (home && home.searchField.visible)
            home.searchField.forceActiveFocus()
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
        // Under the full-window player nothing is seen: nothing is drawn, and Tab stays in the player.
        visible: !playerLoader.active

        TabStrip {
            id: tabs
            Layout.fillWidth: true
            model: root
            onMenuRequested: button => appMenu.popup(button, button.width - appMenu.width, button.height)
            // Also while `orvelle download` runs the queue: the Downloads screen follows its file.
            downloadsBadge: rootView.downloads ? rootView.downloads.model.activeCount : root.badge
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.tab === RootViewModel.Library ? 0 : root.tab === RootViewModel.Discover ? 1 : 2

            // Library. Anchors and a column rather than a ColumnLayout: a layout that was hidden
            // (another tab in front) while the window was resized kept the bars where they were.
            Item {
                StackView {
                    id: libraryStack
                    Accessible.ignored: !visible
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: bars.top
                    initialItem: libraryHome
                    // A page pushed takes the keyboard (Escape goes back from a course page).
                    onCurrentItemChanged: Qt.callLater(() => {
                        if (currentItem)
                            currentItem.forceActiveFocus()
                    })
                }
                Column {
                    id: bars
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    MoveQuestionBar {
                        width: parent.width
                        app: rootView.app
                        question: root.moveQuestion
                    }
                    ReadBanner {
                        width: parent.width
                        visible: root.banner === RootViewModel.Read
                        text: root.readingText
                        onStop: root.stopReading()
                    }
                    MoveBanner {
                        width: parent.width
                        visible: root.banner === RootViewModel.Move
                        text: root.moveText
                        detail: root.moveDetail
                    }
                    NoteBar {
                        width: parent.width
                        text: rootView.app.downloadsNote
                    }
                }
            }

            // Discover: made when first shown, so the catalogue is asked for then.
            Loader {
                active: root.tab === RootViewModel.Discover || item !== null
                sourceComponent: StackView {
                    id: discoverStack
                    Accessible.ignored: !visible
                    initialItem: DiscoverView {
                        app: rootView.app
                        onOpenCourse: courseId => rootView.openCatalogueCourse(courseId)
                        Component.onCompleted: rootView.discover = this
                    }
                    Component.onCompleted: rootView.discoverStackItem = this
                    onCurrentItemChanged: Qt.callLater(() => {
                        if (currentItem)
                            currentItem.forceActiveFocus()
                    })
                }
            }

            DownloadsView {
                app: rootView.app
                Component.onCompleted: rootView.downloads = this
            }
        }
    }

    Component {
        id: libraryHome
        Item {
            objectName: "libraryHome"
            property alias searchField: nav.searchField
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
                    label: qsTr("Library settings (%1)").arg(KeyTable.shown(KeyTable.settings))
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
                        Accessible.ignored: !visible
                        palette.dark: Theme.brand
                        anchors.horizontalCenter: parent.horizontalCenter
                        running: parent.visible
                    }
                    TextLabel {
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

    Component {
        id: catalogueCoursePage
        CoursePage {
            app: rootView.app
            backLabel: qsTr("Back to Discover")
            onBack: rootView.discoverStackItem.pop()
        }
    }

    // After a delete: Undo, over every tab (under the sheets and the player).
    UndoNotice {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(implicitWidth, parent.width - 32)
        undo: rootView.app.deletions
    }

    // The app menu: on every tab.
    component ShortcutItem: MenuItem {
        id: item
        property string keys
        // Read as the menu item it is, by its text (its own label and shortcut are not read apart).
        Accessible.role: Accessible.MenuItem
        Accessible.name: keys.length > 0 ? qsTr("%1 (%2)").arg(text).arg(keys) : text
        Accessible.onPressAction: triggered()
        contentItem: RowLayout {
            spacing: 24
            TextLabel {
                text: item.text
                color: item.enabled ? Theme.ink : Theme.inkFaint
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            TextLabel {
                text: item.keys
                visible: item.keys.length > 0
                color: Theme.inkFaint
                font.pixelSize: Theme.small
                Accessible.ignored: true
            }
        }
    }
    FitMenu {
        id: appMenu
        objectName: "appMenu"
        minimumWidth: 280
        ShortcutItem {
            objectName: "menuSettings"
            text: qsTr("Settings…")
            keys: KeyTable.shown(KeyTable.settings)
            onTriggered: root.settings = true
        }
        ShortcutItem {
            objectName: "menuShortcuts"
            text: qsTr("Keyboard shortcuts")
            keys: KeyTable.shown(KeyTable.shortcuts)
            onTriggered: shortcutsLoader.active = true
        }
        ShortcutItem {
            objectName: "menuAbout"
            text: qsTr("About Orvelle Local")
            onTriggered: aboutLoader.active = true
        }
        MenuSeparator {
            contentItem: Rectangle {
                implicitHeight: 1
                color: Theme.line
            }
        }
        ShortcutItem {
            objectName: "menuQuit"
            text: qsTr("Quit")
            keys: KeyTable.shown(KeyTable.quit)
            onTriggered: Qt.quit()
        }
    }

    Loader {
        id: shortcutsLoader
        anchors.fill: parent
        active: false
        sourceComponent: ShortcutsSheet {
            Component.onCompleted: open()
            onClosed: shortcutsLoader.active = false
        }
    }

    Loader {
        id: aboutLoader
        anchors.fill: parent
        active: false
        sourceComponent: ChoiceDialog {
            objectName: "aboutDialog"
            title: Qt.application.version ? qsTr("Orvelle Local %1").arg(Qt.application.version) : qsTr("Orvelle Local")
            message: qsTr("Video lessons from the course site, downloaded and played offline. The library is a plain folder of video files: other players and file managers see it as it is.")
            cancelText: qsTr("Close")
            open: true
            onChosen: aboutLoader.active = false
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
            app: rootView.app
            Component.onCompleted: open()
            onClosed: root.settings = false
            onChooseFolder: root.picking = true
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
        id: playerLoader
        anchors.fill: parent
        active: rootView.app.player.active
        sourceComponent: PlayerPage {
            app: rootView.app
        }
        onActiveChanged: {
            if (active)
                return
            Qt.callLater(() => {
                const back = rootView.focusBeforePlayer
                if (back && back.visible)
                    back.forceActiveFocus()
                else if (libraryStack.currentItem)
                    libraryStack.currentItem.forceActiveFocus()
            })
        }
    }
}
