pragma Singleton
import QtQuick

// The app's keyboard shortcuts: the window's own (bound by RootView) and the player's (handled by
// the player screen), listed here once for the shortcuts overlay, the menu and the tooltips.
QtObject {
    readonly property string settings: "Ctrl+,"
    readonly property string shortcuts: "Ctrl+?"
    readonly property string quit: "Ctrl+Q"
    readonly property string search: "Ctrl+F"
    readonly property var tabs: ["Ctrl+1", "Ctrl+2", "Ctrl+3"]

    // The player's keys: each action with the keys that do it (with Shift held, or not, or either
    // when `shift` is absent; `anyShift` keys either way), as the overlay shows them and what they do. The player screen
    // handles a key by looking it up here.
    readonly property var player: [
        { action: "togglePlay", keys: [Qt.Key_Space, Qt.Key_K], shown: qsTr("Space or K"), does: qsTr("Play or pause") },
        { action: "step", keys: [Qt.Key_Left, Qt.Key_Right], shift: true, shown: qsTr("Shift+\u2190 \u2192"), does: qsTr("Previous or next lesson") },
        { action: "skip", keys: [Qt.Key_Left, Qt.Key_Right], shift: false, anyShift: [Qt.Key_J, Qt.Key_L], shown: qsTr("\u2190 \u2192 or J L"), does: qsTr("Back or forward 10 seconds") },
        { action: "volume", keys: [Qt.Key_Up, Qt.Key_Down], shown: qsTr("\u2191 \u2193"), does: qsTr("Volume") },
        { action: "mute", keys: [Qt.Key_M], shown: "M", does: qsTr("Mute") },
        { action: "rate", keys: [Qt.Key_BracketLeft, Qt.Key_BracketRight], shown: "[ ]", does: qsTr("Slower or faster") },
        { action: "fullScreen", keys: [Qt.Key_F], shown: "F", does: qsTr("Full screen") },
        { action: "fit", keys: [Qt.Key_Z], shown: "Z", does: qsTr("Fit or fill the picture") },
        { action: "queue", keys: [Qt.Key_Q], shown: "Q", does: qsTr("Show or hide the queue") },
        { action: "back", keys: [Qt.Key_Escape], shown: "Esc", does: qsTr("Leave full screen, then close the player") }
    ]
    // A key sequence as the user's keyboard names it ("Strg+F" in German); the bound sequences
    // themselves stay as Qt reads them.
    function shown(sequence) {
        return sequence.replace(/\bCtrl\b/g, qsTr("Ctrl"))
    }
    // The player's action for a key pressed with `modifiers`, or "" when it has none.
    function playerAction(key, modifiers) {
        const shifted = (modifiers & Qt.ShiftModifier) !== 0
        for (const entry of player) {
            if (entry.keys.indexOf(key) >= 0 && (entry.shift === undefined || entry.shift === shifted))
                return entry.action
            if (entry.anyShift && entry.anyShift.indexOf(key) >= 0)
                return entry.action
        }
        return ""
    }

    // What the overlay lists: a heading and its keys, each with what it does.
    readonly property var groups: [
        {
            title: qsTr("Everywhere"),
            keys: [
                { keys: shown(settings), does: qsTr("Settings") },
                { keys: shown(shortcuts), does: qsTr("Keyboard shortcuts") },
                { keys: shown(search), does: qsTr("Search the library or the catalogue") },
                { keys: shown(tabs[0]), does: qsTr("Library") },
                { keys: shown(tabs[1]), does: qsTr("Discover") },
                { keys: shown(tabs[2]), does: qsTr("Downloads") },
                { keys: "F5", does: qsTr("Read the folder or the catalogue again") },
                { keys: "Esc", does: qsTr("Back, or close a sheet") },
                { keys: shown(quit), does: qsTr("Quit") }
            ]
        },
        {
            title: qsTr("In the player"),
            // In the order a player's user looks for them.
            keys: ["togglePlay", "skip", "step", "volume", "mute", "rate", "fullScreen", "fit", "queue", "back"].map(name => {
                const entry = player.find(e => e.action === name)
                return { keys: entry.shown, does: entry.does }
            })
        }
    ]
}
