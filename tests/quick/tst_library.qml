import QtQuick
import QtQuick.Controls
import QtTest
import OrvelleLocal.Screens
import OrvelleLocal.Testing

// The library tab driven as a user drives it: search, role chips, a course page, the keyboard.
Item {
    id: top
    width: 1000
    height: 720

    RootView {
        id: rootView
        anchors.fill: parent
        app: TestApp.app
    }

    TestCase {
        name: "Library"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const children = item.children !== undefined ? item.children : []
            for (let i = 0; i < children.length; ++i) {
                const found = findNamed(children[i], name)
                if (found)
                    return found
            }
            if (item.contentItem && item.contentItem !== item) {
                const found = findNamed(item.contentItem, name)
                if (found)
                    return found
            }
            return null
        }

        function initTestCase() {
            TestApp.app.open(TestApp.library)
            tryVerify(() => rootView.model.content === RootViewModel.Browser && rootView.model.title === "library", 20000,
                      "the fixture library is shown")
            tryVerify(() => rootView.browse !== null)
        }

        function test_searchNarrowsAndExplainsNothing() {
            const field = findNamed(rootView, "searchField")
            verify(field)
            mouseClick(field)
            keyClick(Qt.Key_Z)
            keyClick(Qt.Key_Z)
            keyClick(Qt.Key_Z)
            compare(rootView.browse.model.query, "zzz")
            tryVerify(() => findNamed(rootView, "nothingMatches") !== null)
            compare(findNamed(rootView, "nothingMatches").text, "Nothing matches \u201czzz\u201d.")
            keyClick(Qt.Key_Escape) // clears the field
            compare(field.text, "")
            tryCompare(rootView.browse.model.courses, "count", 2)
        }

        function test_roleChipFilters() {
            const chip = findNamed(rootView, "chip:Mid")
            verify(chip, "a chip per course role")
            mouseClick(chip)
            compare(rootView.browse.model.role, "mid")
            compare(rootView.browse.model.courses.count, 1)
            waitForRendering(rootView) // the chips are laid out again with the new selection
            mouseClick(findNamed(rootView, "chip:All roles"))
            compare(rootView.browse.model.role, "")
            compare(rootView.browse.model.courses.count, 2)
        }

        function test_courseOpensAndEscapeGoesBack() {
            const list = findNamed(rootView, "browseList")
            verify(list)
            const courseId = rootView.browse.model.courses.get(0).courseId
            rootView.browse.openCourse(courseId)
            tryCompare(rootView.libraryStack, "depth", 2)
            const page = rootView.libraryStack.currentItem
            compare(page.courseId, courseId)
            tryVerify(() => page.model.lessons.count > 0)
            const play = findNamed(page, "playCourse")
            verify(play.visible)
            compare(play.Accessible.name, "Play " + page.model.title + " from the first lesson")
            tryCompare(rootView.libraryStack, "busy", false)
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            tryCompare(rootView.libraryStack, "depth", 1)
            tryCompare(rootView.libraryStack, "busy", false)
        }

        // The player opened from a course page and closed with Escape: the next Escape leaves the
        // course page (the keys went nowhere once the player had gone).
        function test_escapeLeavesTheCourseAfterThePlayerClosed() {
            rootView.browse.openCourse(rootView.browse.model.courses.get(0).courseId)
            tryCompare(rootView.libraryStack, "depth", 2)
            tryCompare(rootView.libraryStack, "busy", false)
            const page = rootView.libraryStack.currentItem
            tryVerify(() => page.model.lessons.count > 0)
            mouseClick(findNamed(page, "playCourse"))
            tryVerify(() => TestApp.app.player.active && findNamed(rootView, "playerPage") !== null)
            tryVerify(() => findNamed(rootView, "playerPage").activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !TestApp.app.player.active)
            keyClick(Qt.Key_Escape)
            tryCompare(rootView.libraryStack, "depth", 1)
            tryCompare(rootView.libraryStack, "busy", false)
        }

        // A lesson's menu (a right click) marks it watched, then unwatched again.
        function test_aLessonsMenuMarksItWatched() {
            const row = findNamed(rootView, "videoRow")
            verify(row)
            const before = row.lesson.progress
            const overlay = top.Window.window.contentItem
            for (const expected of ["Mark as watched", "Mark as unwatched"]) {
                mouseClick(row, 40, row.height / 2, Qt.RightButton)
                let item = null
                tryVerify(() => (item = findNamed(overlay, "markWatched")) !== null)
                compare(item.text, expected)
                mouseClick(item)
                tryVerify(() => findNamed(overlay, "markWatched") === null)
                if (expected === "Mark as watched")
                    tryCompare(findNamed(rootView, "videoRow").lesson, "progress", 1)
            }
            tryCompare(findNamed(rootView, "videoRow").lesson, "progress", -1)
            verify(before === -1 || before === undefined, "the fixture's lesson was never played: " + before)
        }

        function test_playingShowsThePlayer() {
            rootView.browse.model.playVideo(0)
            verify(TestApp.app.player.active)
            TestApp.app.player.close()
            verify(!TestApp.app.player.active)
        }

        function test_folderButtonOpensTheLocationSheet() {
            const button = findNamed(rootView, "folderButton")
            verify(button)
            compare(button.Accessible.name, "Library folder")
            mouseClick(button)
            verify(rootView.model.picking)
            tryVerify(() => findNamed(Overlay.overlay, "ownFolder") !== null)
            keyClick(Qt.Key_Escape)
            tryCompare(rootView.model, "picking", false)
        }

        // "Choose a folder…" opens a folder dialog: here, with no desktop portal, Qt's own, which
        // needs every module the setup installs.
        function test_chooseAFolderOpensADialog() {
            mouseClick(findNamed(rootView, "folderButton"))
            let choose = null
            tryVerify(() => (choose = findNamed(Overlay.overlay, "chooseAnyFolder")) !== null)
            mouseClick(choose)
            // The dialog shows its title (the sheet itself does not).
            function dialogIn(item) {
                if (!item)
                    return null
                if (item.text === "Choose the library folder" && item.visible)
                    return item
                const children = item.children !== undefined ? item.children : []
                for (let i = 0; i < children.length; ++i) {
                    const found = dialogIn(children[i])
                    if (found)
                        return found
                }
                return null
            }
            tryVerify(() => dialogIn(Overlay.overlay) !== null, 5000, "Qt's folder dialog appeared")
            keyClick(Qt.Key_Escape)
            tryVerify(() => dialogIn(Overlay.overlay) === null)
            keyClick(Qt.Key_Escape)
            tryCompare(rootView.model, "picking", false)
        }

        // The window's shortcuts and the app menu, mixed with the mouse as a user mixes them.
        function test_shortcutsAndTheAppMenu() {
            mouseClick(findNamed(rootView, "tabDiscover"))
            compare(rootView.model.tab, RootViewModel.Discover)
            keyClick(Qt.Key_3, Qt.ControlModifier)
            compare(rootView.model.tab, RootViewModel.Downloads)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(rootView.model.tab, RootViewModel.Library)
            // Ctrl+F from Downloads lands in the library's search field.
            keyClick(Qt.Key_3, Qt.ControlModifier)
            keyClick(Qt.Key_F, Qt.ControlModifier)
            compare(rootView.model.tab, RootViewModel.Library)
            const field = findNamed(rootView, "searchField")
            tryVerify(() => field.activeFocus, 2000, "the search field has the keys")
            keyClick(Qt.Key_Q)
            compare(field.text, "q")
            keyClick(Qt.Key_Escape)

            keyClick(Qt.Key_Comma, Qt.ControlModifier)
            verify(rootView.model.settings, "Ctrl+, opens the settings")
            keyClick(Qt.Key_Escape)
            tryCompare(rootView.model, "settings", false)

            // The menu button: the shortcuts overlay lists every group, and Escape closes it.
            const overlay = top.Window.window.contentItem
            const button = findNamed(rootView, "appMenuButton")
            compare(button.Accessible.name, "Main menu")
            mouseClick(button)
            let item = null
            tryVerify(() => (item = findNamed(overlay, "menuShortcuts")) !== null && item.visible)
            compare(findNamed(overlay, "menuSettings").keys, "Ctrl+,")
            compare(findNamed(overlay, "menuQuit").keys, "Ctrl+Q")
            mouseClick(item)
            tryVerify(() => rootView.shortcutsSheet && rootView.shortcutsSheet.opened)
            verify(findNamed(overlay, "shortcut:Play or pause") !== null, "the player's keys are listed")
            verify(findNamed(overlay, "shortcut:Keyboard shortcuts") !== null)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !rootView.shortcutsSheet)
            keyClick(Qt.Key_Question, Qt.ControlModifier | Qt.ShiftModifier)
            tryVerify(() => rootView.shortcutsSheet && rootView.shortcutsSheet.opened, 2000, "Ctrl+? opens it too")
            mouseClick(findNamed(overlay, "closeShortcuts"))
            tryVerify(() => !rootView.shortcutsSheet)

            mouseClick(button)
            tryVerify(() => (item = findNamed(overlay, "menuAbout")) !== null && item.visible)
            mouseClick(item)
            tryVerify(() => rootView.aboutDialog && rootView.aboutDialog.opened)
            verify(rootView.aboutDialog.title.startsWith("Orvelle Local"))
            keyClick(Qt.Key_Escape)
            tryVerify(() => !rootView.aboutDialog)
        }

        // A course deleted from its menu goes to the Trash, and the notice's Undo brings it back.
        function test_undoBringsADeletedCourseBack() {
            const vm = rootView.browse.model
            const count = vm.courses.count
            let id = ""
            for (let i = 0; i < count; ++i) {
                if (vm.courses.get(i).title.startsWith("Roaming")) // its lessons are all on disk
                    id = vm.courses.get(i).courseId
            }
            verify(id.length > 0)
            vm.deleteCourse(id)
            vm.finishDelete(true)
            tryCompare(vm.courses, "count", count - 1)
            const notice = findNamed(rootView, "undoNotice")
            tryVerify(() => notice.visible)
            verify(notice.Accessible.name.endsWith("in the Trash."), notice.Accessible.name)
            verify(notice.width > findNamed(notice, "undoDelete").width + 100, "the notice has room for its text and buttons")
            mouseClick(findNamed(notice, "undoDelete"))
            tryVerify(() => !notice.visible)
            tryCompare(vm.courses, "count", count, 10000, "the course is back after the rescan")
        }

        // Runs last: it opens another library. Anywhere in 400 courses and 2,000 videos, the rows on
        // screen are made at once (a placeholder at worst, never a blank).
        function test_zBigLibraryScrollsWithoutBlanks() {
            // From an empty folder, so the browser is made anew with the big library's rows.
            TestApp.app.open(TestApp.emptyFolder)
            tryCompare(rootView.model, "content", RootViewModel.Welcome, 10000)
            TestApp.app.open(TestApp.bigLibrary)
            tryVerify(() => rootView.browse && rootView.browse.model.courses.count === 400
                      && rootView.browse.model.videos.count === 2000, 30000)
            const list = findNamed(rootView, "browseList")
            waitForRendering(list)
            // Only the rows on screen and a little beyond are made, not the library's thousands.
            verify(list.contentItem.children.length < 100, list.contentItem.children.length + " rows made")
            for (const fraction of [0.1, 0.5, 0.9, 1.0]) {
                const index = Math.min(list.count - 1, Math.floor(list.count * fraction))
                list.positionViewAtIndex(index, ListView.Center)
                waitForRendering(list)
                const row = list.itemAtIndex(index)
                verify(row !== null, "row " + index + " is made")
                verify(row.item !== null && row.item.height > 0, "row " + index + " has its content")
            }
        }

        function test_tabsSwitch() {
            mouseClick(findNamed(rootView, "tabDiscover"))
            compare(rootView.model.tab, RootViewModel.Discover)
            mouseClick(findNamed(rootView, "tabLibrary"))
            compare(rootView.model.tab, RootViewModel.Library)
        }
    }
}
