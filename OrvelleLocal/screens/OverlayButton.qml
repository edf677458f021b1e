import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// A round button over the picture. It takes the keyboard's focus only by Tab, and a click hands
// the keys back to `keysTo` (the player), so Space after a click plays or pauses instead of
// clicking the button again.
IconButton {
    property Item keysTo
    property int glyph: 20
    overVideo: true
    focusPolicy: Qt.TabFocus
    onClicked: if (keysTo) keysTo.forceActiveFocus()
    implicitWidth: glyph + 26
    implicitHeight: glyph + 26
    iconColor: "white"
    opacity: enabled ? 1 : 0.3
}
