import QtQuick
import QtQuick.Controls
import QtTest
import OrvelleLocal.Screens
import OrvelleLocal.Testing

// The settings sheet from the library's sliders button: Copy logs and its confirmation, the
// quality order reordered with the keyboard's buttons and reset, the journal cleared.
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
        name: "Settings"
        when: windowShown

        function findAll(item, test, out) {
            if (!item || out.indexOf(item) >= 0)
                return out
            if (test(item))
                out.push(item)
            const children = item.children !== undefined ? item.children : []
            for (let i = 0; i < children.length; ++i)
                findAll(children[i], test, out)
            if (item.contentItem && item.contentItem !== item)
                findAll(item.contentItem, test, out)
            return out
        }
        function findNamed(name) {
            const found = findAll(top.Window.contentItem, each => each.objectName === name && each.visible, [])
            return found.length > 0 ? found[0] : null
        }

        function initTestCase() {
            TestApp.app.open(TestApp.library)
            tryVerify(() => rootView.model.content === RootViewModel.Browser && rootView.model.title === "library", 20000)
        }

        function test_copyLogsQualityAndJournal() {
            mouseClick(findNamed("settingsButton"))
            tryVerify(() => findNamed("lessons") !== null, 5000, "the library's figures")
            compare(findNamed("version").value, "1.0 (1)")
            // The journal, the card's checks and Copy logs are folded away until asked for.
            verify(findNamed("settings.copyLogs") === null)
            verify(findNamed("journalLines") === null && findNamed("journalEmpty") === null)
            verify(findNamed("cardVerdict") === null && findNamed("startCard") === null)
            const fold = findNamed("troubleshooting")
            fold.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => findNamed("settings.copyLogs") !== null && findNamed("startCard") !== null)

            // Below the fold: reached with the keyboard.
            findNamed("settings.copyLogs").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => findNamed("settings.copyLogs.confirmation") !== null)
            verify(/^Copied \d+ lines to the clipboard\.$/.test(findNamed("settings.copyLogs.confirmation").Accessible.name))

            findNamed("clearJournal").forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => findNamed("journalEmpty") !== null)

            const order = Array.from(TestApp.app.prefs.qualityPriority) // a copy: the property reads live
            mouseClick(findNamed("qualityRow"))
            tryVerify(() => findNamed("quality:" + order[0]) !== null)
            const down = findAll(findNamed("quality:" + order[0]), each => each.objectName === "moveDown", [])[0]
            down.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(TestApp.app.prefs.qualityPriority[1], order[0])
            findNamed("resetQuality").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(Array.from(TestApp.app.prefs.qualityPriority), order)
            keyClick(Qt.Key_Escape) // back to the settings
            tryVerify(() => findNamed("qualityRow") !== null)
            keyClick(Qt.Key_Escape) // and the sheet closes
            tryVerify(() => !rootView.model.settings)
        }
    }
}
