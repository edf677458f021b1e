import QtQuick
import QtQuick.Controls
import QtTest
import OrvelleLocal.Screens
import OrvelleLocal.Testing

// Discover and Downloads on the embedded demo site, as a user drives them: search, a role, a
// course queued with one click and followed to the library, pause and resume, a failing lesson
// and its retry, a downloaded lesson played from the catalogue.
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
        name: "Discover"
        when: windowShown

        function findAll(item, test, out) {
            if (!item)
                return out
            if (out.indexOf(item) >= 0)
                return out // a control's content item is one of its children too
            if (test(item))
                out.push(item)
            const children = item.children !== undefined ? item.children : []
            for (let i = 0; i < children.length; ++i)
                findAll(children[i], test, out)
            if (item.contentItem && item.contentItem !== item)
                findAll(item.contentItem, test, out)
            return out
        }
        // Shown and inside the window (a list keeps made rows out of sight too).
        function onScreen(item) {
            if (!item.visible)
                return false
            const at = item.mapToItem(top, 0, 0)
            return at.y + item.height > 0 && at.y < top.height
        }
        function findNamed(item, name) {
            const found = findAll(item, each => each.objectName === name && onScreen(each), [])
            return found.length > 0 ? found[0] : null
        }
        // The button `action` of the Downloads row titled `title`.
        function rowButton(title, action) {
            const row = findNamed(rootView.downloads, "download:" + title)
            return row ? findNamed(row, action) : null
        }
        function rowText(title, name) {
            const row = findNamed(rootView.downloads, "download:" + title)
            const label = row ? findNamed(row, name) : null
            return label ? label.text : ""
        }
        function discoverModel() {
            return rootView.discover.model
        }
        function lessonCount() {
            return parseInt(rootView.browse.model.summary)
        }

        // Downloads land in a library of their own, so the other tests keep the fixture as it is.
        function initTestCase() {
            TestApp.app.open(TestApp.downloadLibrary)
            tryVerify(() => rootView.model.content === RootViewModel.Browser && rootView.model.title === "downloads-library", 20000)
            tryVerify(() => rootView.browse !== null && rootView.browse.model.courses.count === 2, 20000)
            rootView.model.tab = RootViewModel.Discover
            tryVerify(() => rootView.discover !== null)
            tryCompare(discoverModel(), "content", DiscoverViewModel.Listed, 20000)
            verify(discoverModel().canQueue, "the app runs the queue")
        }

        function cleanupTestCase() {
            rootView.model.tab = RootViewModel.Library
            TestApp.app.open(TestApp.library)
        }

        function cleanup() {
            TestApp.pace(0)
            discoverModel().kind = "course"
            discoverModel().role = ""
            rootView.discover.searchField.text = ""
            rootView.model.tab = RootViewModel.Discover
        }

        function test_1_searchAndRole() {
            const vm = discoverModel()
            tryCompare(vm.courses, "count", 2)
            mouseClick(rootView.discover.searchField)
            for (const key of [Qt.Key_R, Qt.Key_O, Qt.Key_A, Qt.Key_M])
                keyClick(key)
            compare(vm.query, "roam")
            tryCompare(vm.courses, "count", 1)
            compare(vm.courses.get(0).title, "Roaming (Mid)")
            keyClick(Qt.Key_Escape)
            tryCompare(vm.courses, "count", 2)

            waitForRendering(rootView)
            const chip = findNamed(rootView.discover, "discoverChip:Top")
            verify(chip, "a chip per role of the catalogue")
            mouseClick(chip)
            compare(vm.role, "top")
            tryCompare(vm.courses, "count", 1)
            compare(vm.courses.get(0).title, "Wave Control (Top)")

            vm.kind = "video"
            tryCompare(vm.lessons, "count", 3)
            rootView.discover.searchField.text = "zzz"
            tryVerify(() => findNamed(rootView.discover, "discoverNothing") !== null)
            compare(findNamed(rootView.discover, "discoverNothing").text, "Nothing matches \u201czzz\u201d.")
        }

        function test_2_aCourseQueuedWithOneClickReachesTheLibrary() {
            const before = lessonCount()
            TestApp.pace(250)
            waitForRendering(rootView)
            const buttons = findAll(rootView.discover, each => each.objectName === "queueCourse" && onScreen(each)
                                                      && each.Accessible.name === "Download Roaming (Mid)", [])
            compare(buttons.length, 1, "the course card's download button")
            mouseClick(buttons[0])

            rootView.model.tab = RootViewModel.Downloads
            compare(rootView.model.badge, 2)
            // The running lesson's percentage moves while its parts arrive.
            let first = ""
            tryVerify(() => {
                first = rowText("When to Leave Lane", "status")
                return first.endsWith("%")
            }, 10000)
            tryVerify(() => {
                const now = rowText("When to Leave Lane", "status")
                return now !== first && (now.endsWith("%") || now === "1080p")
            }, 10000, "the percentage moves")
            tryVerify(() => findNamed(rootView.downloads, "finishedFooter") !== null
                      && findNamed(rootView.downloads, "finishedFooter").text.startsWith("2 lessons \u00b7 "), 20000)
            compare(rootView.model.badge, 0)
            verify(findNamed(rootView.downloads, "clearFinished"), "Clear shows with finished downloads")

            rootView.model.tab = RootViewModel.Library
            tryVerify(() => lessonCount() === before + 2, 20000, "the library lists the two lessons")
        }

        function test_3_pauseAndResumeFromTheRow() {
            TestApp.pace(1500)
            const vm = discoverModel()
            vm.kind = "video"
            rootView.discover.searchField.text = "short trades"
            tryCompare(vm.lessons, "count", 1)
            vm.act(0)
            rootView.model.tab = RootViewModel.Downloads
            tryVerify(() => rowButton("Short Trades", "pause") !== null, 5000)
            mouseClick(rowButton("Short Trades", "pause"))
            tryVerify(() => rowText("Short Trades", "status") === "Paused")
            compare(rowText("Short Trades", "detail"), "waiting for a slot")
            verify(rowButton("Short Trades", "resume"))
            TestApp.pace(0)
            mouseClick(rowButton("Short Trades", "resume"))
            tryVerify(() => rowText("Short Trades", "status") === "1080p", 20000)
        }

        function test_4_aFailingLessonShowsWhyAndRetryBringsItBack() {
            TestApp.failParts("demo-vid-ward")
            const vm = discoverModel()
            vm.kind = "video"
            rootView.discover.searchField.text = "ward"
            tryCompare(vm.lessons, "count", 1)
            vm.act(0)
            rootView.model.tab = RootViewModel.Downloads
            tryVerify(() => rowText("Ward Timings", "status") === "Failed", 20000)
            verify(/^The download stopped at part [23]: the server answered with an error \(HTTP 500\)\. Retry it later\.$/.test(
                       rowText("Ward Timings", "detail")), rowText("Ward Timings", "detail"))
            // Discover says it too, on the lesson's row.
            compare(vm.lessons.get(0).stateLabel, "Retry")
            verify(/Part [23] failed \(HTTP 500\)\.$/.test(vm.lessons.get(0).detail), vm.lessons.get(0).detail)

            TestApp.heal("demo-vid-ward")
            mouseClick(rowButton("Ward Timings", "retry"))
            tryVerify(() => rowText("Ward Timings", "status") === "1080p", 20000)
        }

        function test_5_aLessonOnDiskPlaysFromTheCatalogue() {
            const vm = discoverModel()
            vm.kind = "video"
            rootView.discover.searchField.text = "ward"
            tryVerify(() => vm.lessons.count === 1 && vm.lessons.get(0).playable, 20000, "the library has it after its rescan")
            vm.act(0)
            tryVerify(() => TestApp.app.player.active)
            TestApp.app.player.close()
            tryVerify(() => !TestApp.app.player.active)
        }
    }
}
