import QtQuick
import QtQuick.Controls
import QtTest
import OrvelleLocal.Screens
import OrvelleLocal.Testing

// The player screen driven as a user drives it (offscreen: no picture, the controls and their
// rules): where the extras go in narrow windows, the lesson steps at the queue's ends, the time
// left before the length is known, and the keys.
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
        name: "Player"
        when: windowShown

        function findNamed(item, name) {
            if (!item)
                return null
            if (item.objectName === name && (item.visible === undefined || item.visible || name === "floatingRow"))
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

        // The fixture library, whatever the tests before opened.
        function initTestCase() {
            TestApp.app.open(TestApp.library)
            tryVerify(() => rootView.model.content === RootViewModel.Browser && rootView.browse !== null
                      && rootView.browse.model.videos.count === 2 && rootView.browse.model.commentaries.count === 1, 20000)
        }
        function cleanup() {
            TestApp.app.player.close()
            top.width = 1000
        }
        function openVideo(row) {
            rootView.browse.model.playVideo(row)
            tryVerify(() => findNamed(rootView, "playerPage") !== null)
            const page = findNamed(rootView, "playerPage")
            page.forceActiveFocus()
            return page
        }

        // The shortcuts overlay lists the very table the player's keys are looked up in.
        function test_theOverlayListsThePlayersKeyTable() {
            const listed = KeyTable.groups.find(g => g.title === "In the player").keys
            compare(listed.length, KeyTable.player.length)
            for (const entry of KeyTable.player)
                verify(listed.some(k => k.keys === entry.shown && k.does === entry.does), entry.action)
            compare(KeyTable.playerAction(Qt.Key_Right, Qt.ShiftModifier), "step")
            compare(KeyTable.playerAction(Qt.Key_Right, Qt.NoModifier), "skip")
            compare(KeyTable.playerAction(Qt.Key_L, Qt.ShiftModifier), "skip")
            compare(KeyTable.playerAction(Qt.Key_Up, Qt.ShiftModifier), "volume")
            compare(KeyTable.playerAction(Qt.Key_A, Qt.NoModifier), "")
        }

        function test_narrowWindowsFloatTheExtras() {
            const page = openVideo(0)
            verify(!findNamed(page, "floatingRow").visible)
            verify(findNamed(page, "queueButton") !== null, "in the bar")
            top.width = 375
            tryVerify(() => findNamed(page, "floatingRow").visible)
            verify(findNamed(findNamed(page, "floatingRow"), "queueButton") !== null, "in the floating row")
            top.width = 600
            tryVerify(() => !findNamed(page, "floatingRow").visible)
        }

        function test_stepsFollowTheQueueEnds() {
            const page = openVideo(0)
            const previous = findNamed(page, "previousLesson")
            const next = findNamed(page, "nextLesson")
            verify(!previous.enabled, "no lesson before the first")
            verify(next.enabled)
            compare(findNamed(page, "queuePosition").text, "1 of 2")
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            tryCompare(findNamed(page, "queuePosition"), "text", "2 of 2")
            verify(findNamed(page, "previousLesson").enabled)
            verify(!findNamed(page, "nextLesson").enabled, "no lesson after the last")
            compare(findNamed(page, "player.remaining").text, "--:--", "the length is not known yet")
        }

        function test_aQueueOfOneShowsNoPosition() {
            rootView.browse.model.playCommentary(0)
            tryVerify(() => findNamed(rootView, "playerPage") !== null)
            const page = findNamed(rootView, "playerPage")
            verify(findNamed(page, "queueButton") !== null)
            compare(findNamed(page, "queuePosition"), null)
        }

        function test_keysFitTheQueueAndClose() {
            const page = openVideo(0)
            const fit = findNamed(page, "playerFit")
            const before = fit.label
            keyClick(Qt.Key_Z)
            verify(fit.label !== before, "Z switches fit and fill")
            compare([before, fit.label].sort().join("|"), "Fill the screen|Fit the whole video")
            keyClick(Qt.Key_Z)
            compare(fit.label, before)

            keyClick(Qt.Key_Q)
            verify(page.queueOpen)
            tryVerify(() => findNamed(page, "queueList") !== null && findNamed(page, "queueList").count === 2)
            keyClick(Qt.Key_Escape)
            verify(!page.queueOpen, "Escape closes the drawer first")
            verify(TestApp.app.player.active)
            keyClick(Qt.Key_Escape)
            verify(!TestApp.app.player.active, "then the player")
        }

        // A click on a button leaves the keys with the page: Space then plays or pauses, it does
        // not click the button again; [ and ] step the speed down and up.
        function test_keysStayWithThePlayerAfterAClick() {
            const page = openVideo(0)
            const session = page.session
            tryVerify(() => session.playing, 10000, "the lesson started") // Space waits for that
            mouseClick(findNamed(page, "rate"))
            compare(session.rate, 1.25)
            verify(page.activeFocus, "the page has the keys")
            const wasPlaying = session.playing // the short clip may have ended on a slow machine
            keyClick(Qt.Key_Space)
            compare(session.rate, 1.25, "Space did not click the speed again")
            tryVerify(() => session.playing !== wasPlaying, 3000, "Space played or paused")
            mouseClick(findNamed(page, "playerFit"))
            verify(page.activeFocus)
            keyClick(Qt.Key_BracketRight)
            compare(session.rate, 1.5)
            keyClick(Qt.Key_BracketLeft)
            keyClick(Qt.Key_BracketLeft)
            keyClick(Qt.Key_BracketLeft)
            compare(session.rate, 1, "[ stays at the slowest")
        }

        // The output menu opens by a click and is worked by keys; when it closes, the keys are the
        // player's again.
        function test_theOutputMenuByMouseThenKeys() {
            const page = openVideo(0)
            const session = page.session
            tryVerify(() => session.playing, 10000, "the lesson started")
            const menu = findChild(page, "outputMenu")
            verify(menu)
            mouseClick(findNamed(page, "playerOutput"))
            tryVerify(() => menu.opened, 3000, "the click opened the menu")
            verify(menu.count >= 4, "this computer's outputs and the network's heading")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible, 3000, "Escape closed the menu")
            verify(page.activeFocus, "the page has the keys back")
            // The clip is short: on a slow machine it may have ended by now, so Space is checked
            // for what it does, playing or pausing.
            const wasPlaying = session.playing
            keyClick(Qt.Key_Space)
            tryVerify(() => session.playing !== wasPlaying, 3000, "Space played or paused")
            // Chosen by keys: down to the system's output, Enter.
            mouseClick(findNamed(page, "playerOutput"))
            tryVerify(() => menu.opened, 3000)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            tryVerify(() => !menu.visible, 3000, "Enter chose the output and closed the menu")
            verify(page.activeFocus)
        }

        // Tab walks the player's controls (it went to the tabs and the library behind the player).
        function test_tabStaysInThePlayer() {
            const page = openVideo(0)
            const named = []
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                const item = page.Window.activeFocusItem
                verify(item !== null)
                verify(rootView.insidePlayer(item), "Tab " + (i + 1) + " reached " + item.objectName)
                named.push(item.Accessible.name)
            }
            verify(named.indexOf("Close") >= 0, named.join(", "))
        }

        function test_aRowOfTheDrawerPlaysItsLesson() {
            const page = openVideo(0)
            page.queueOpen = true
            tryVerify(() => findNamed(page, "queueList") !== null && findNamed(page, "queueList").count === 2)
            const list = findNamed(page, "queueList")
            const row = list.itemAtIndex(1)
            verify(row)
            mouseClick(row)
            verify(!page.queueOpen)
            tryCompare(findNamed(page, "queuePosition"), "text", "2 of 2")
        }

        // A queue row's menu marks its lesson watched, and unwatched again.
        function test_aRowOfTheDrawerIsMarkedWatched() {
            const page = openVideo(0)
            page.queueOpen = true
            tryVerify(() => findNamed(page, "queueList") !== null && findNamed(page, "queueList").count === 2)
            const list = findNamed(page, "queueList")
            const overlay = top.Window.window.contentItem
            for (const [label, watched] of [["Mark as watched", 1], ["Mark as unwatched", -1]]) {
                mouseClick(list.itemAtIndex(0), 30, 30, Qt.RightButton)
                let item = null
                tryVerify(() => (item = findNamed(overlay, "markWatched")) !== null)
                compare(item.text, label)
                mouseClick(item)
                tryCompare(list.itemAtIndex(0), "watched", watched)
            }
            tryVerify(() => page.activeFocus, 5000, "the keys are the player's again")
        }
        // A desktop's habits: a double click toggles full screen, the header's button too; the
        // wheel and the arrow keys set the volume, M silences it, each with its indicator.
        function test_mouseAndKeysOfADesktopPlayer() {
            const page = openVideo(0)
            const hands = findNamed(page, "hands")
            const full = findNamed(page, "playerFullScreen")
            compare(full.label, "Full screen")
            mouseDoubleClickSequence(hands, hands.width * 0.7, hands.height / 2)
            tryCompare(full, "label", "Leave full screen")
            verify(!findNamed(page, "hud"), "a double click of the mouse is no skip")
            mouseClick(full)
            tryCompare(full, "label", "Full screen")
            verify(page.activeFocus)

            const volume = findNamed(page, "volume")
            const start = volume.value
            mouseWheel(hands, hands.width / 2, hands.height / 2, 0, -120)
            tryVerify(() => Math.abs(volume.value - Math.max(0, start - 0.05)) < 1e-6)
            const hud = findNamed(page, "hud")
            verify(hud)
            compare(hud.Accessible.name, Math.round(volume.value * 100) + "%")
            keyClick(Qt.Key_Up)
            tryVerify(() => Math.abs(volume.value - start) < 1e-6)
            keyClick(Qt.Key_M)
            compare(hud.Accessible.name, "Muted")
            compare(findNamed(page, "muteButton").label, "Unmute")
            compare(volume.value, 0)
            keyClick(Qt.Key_Down) // from the volume the silence kept
            compare(findNamed(page, "muteButton").label, "Mute")
            tryVerify(() => Math.abs(volume.value - Math.max(0, start - 0.05)) < 1e-6)
        }

        // Keyboard skips in one direction add up on the indicator; the scrubber shows the time
        // under the pointer.
        function test_skipsShowTheirTotalAndTheScrubberItsTime() {
            rootView.browse.model.playCommentary(0) // its length is the catalogue's
            tryVerify(() => findNamed(rootView, "playerPage") !== null)
            const page = findNamed(rootView, "playerPage")
            page.forceActiveFocus()
            const session = page.session
            tryVerify(() => session.duration > 0, 10000)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(findNamed(page, "hud").Accessible.name, "+20s")
            keyClick(Qt.Key_Left)
            compare(findNamed(page, "hud").Accessible.name, "\u221210s")

            const scrubber = findNamed(page, "scrubber")
            verify(!findNamed(page, "scrubTime"))
            mouseMove(scrubber, scrubber.leftPadding, scrubber.height / 2)
            tryVerify(() => findNamed(page, "scrubTime") !== null)
            const time = findNamed(page, "scrubTime").children[0]
            compare(time.text, "0:00")
            mouseMove(scrubber, scrubber.leftPadding + scrubber.availableWidth, scrubber.height / 2)
            tryVerify(() => time.text !== "0:00")
            verify(/^\d+:\d\d$/.test(time.text), time.text)
        }
    }
}
