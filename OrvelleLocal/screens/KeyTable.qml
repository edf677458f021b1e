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

    // What the overlay lists: a heading and its keys, each with what it does.
    readonly property var groups: [
        {
            title: qsTr("Everywhere"),
            keys: [
                { keys: settings, does: qsTr("Settings") },
                { keys: shortcuts, does: qsTr("Keyboard shortcuts") },
                { keys: search, does: qsTr("Search the library or the catalogue") },
                { keys: tabs[0], does: qsTr("Library") },
                { keys: tabs[1], does: qsTr("Discover") },
                { keys: tabs[2], does: qsTr("Downloads") },
                { keys: "F5", does: qsTr("Read the folder or the catalogue again") },
                { keys: "Esc", does: qsTr("Back, or close a sheet") },
                { keys: quit, does: qsTr("Quit") }
            ]
        },
        {
            title: qsTr("In the player"),
            keys: [
                { keys: qsTr("Space or K"), does: qsTr("Play or pause") },
                { keys: qsTr("\u2190 \u2192 or J L"), does: qsTr("Back or forward 10 seconds") },
                { keys: qsTr("Shift+\u2190 \u2192"), does: qsTr("Previous or next lesson") },
                { keys: qsTr("\u2191 \u2193"), does: qsTr("Volume") },
                { keys: "M", does: qsTr("Mute") },
                { keys: "[ ]", does: qsTr("Slower or faster") },
                { keys: "F", does: qsTr("Full screen") },
                { keys: "Z", does: qsTr("Fit or fill the picture") },
                { keys: "Q", does: qsTr("Show or hide the queue") },
                { keys: "Esc", does: qsTr("Leave full screen, then close the player") }
            ]
        }
    ]
}
