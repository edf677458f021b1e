pragma Singleton
import QtQuick
import OrvelleLocal.Screens

// The app's colours and text sizes: dark, or light when the desktop prefers it (followed live),
// with the brand's green in both. The player draws over the picture in the dark colours (`night`)
// whichever the window's.
QtObject {
    readonly property bool dark: Appearance.dark

    readonly property color brand: dark ? Qt.rgba(0.13, 0.88, 0.42, 1) : Qt.rgba(0.0, 0.56, 0.25, 1)
    readonly property color bg: dark ? Qt.rgba(0.039, 0.039, 0.047, 1) : Qt.rgba(0.965, 0.965, 0.972, 1)
    readonly property color warn: dark ? Qt.rgba(0.98, 0.72, 0.25, 1) : Qt.rgba(0.66, 0.4, 0.0, 1)
    readonly property color danger: dark ? Qt.rgba(0.95, 0.32, 0.31, 1) : Qt.rgba(0.78, 0.13, 0.14, 1)
    readonly property color surface: wash(dark ? 0.045 : 0.045)
    readonly property color surfaceStrong: wash(dark ? 0.075 : 0.085)
    readonly property color line: wash(dark ? 0.1 : 0.12)
    readonly property color ink: dark ? Qt.rgba(1, 1, 1, 0.96) : Qt.rgba(0, 0, 0, 0.87)
    readonly property color inkDim: dark ? Qt.rgba(1, 1, 1, 0.72) : Qt.rgba(0, 0, 0, 0.64)
    readonly property color inkFaint: dark ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(0, 0, 0, 0.48)
    // Text on a brand-coloured button.
    readonly property color onBrand: dark ? Qt.rgba(0.02, 0.1, 0.05, 1) : Qt.rgba(1, 1, 1, 1)
    // Opaque backgrounds for sheets and menus over the window.
    readonly property color sheet: dark ? Qt.rgba(0.085, 0.085, 0.095, 1) : Qt.rgba(1, 1, 1, 1)
    readonly property color hover: dark ? Qt.rgba(0.16, 0.16, 0.18, 1) : Qt.rgba(0.9, 0.9, 0.915, 1)
    readonly property color press: dark ? Qt.rgba(0.21, 0.21, 0.24, 1) : Qt.rgba(0.84, 0.84, 0.86, 1)

    // A shade of the ink over the background: white on the dark theme, black on the light one.
    function wash(alpha) {
        return dark ? Qt.rgba(1, 1, 1, alpha) : Qt.rgba(0, 0, 0, alpha)
    }

    // Over the picture (the player and the mini player).
    readonly property QtObject night: QtObject {
        readonly property color ink: Qt.rgba(1, 1, 1, 0.96)
        readonly property color inkDim: Qt.rgba(1, 1, 1, 0.72)
        readonly property color inkFaint: Qt.rgba(1, 1, 1, 0.5)
        readonly property color line: Qt.rgba(1, 1, 1, 0.1)
        readonly property color surface: Qt.rgba(1, 1, 1, 0.045)
        readonly property color surfaceStrong: Qt.rgba(1, 1, 1, 0.075)
        readonly property color brand: Qt.rgba(0.13, 0.88, 0.42, 1)
        readonly property color onBrand: Qt.rgba(0.02, 0.1, 0.05, 1)
        readonly property color warn: Qt.rgba(0.98, 0.72, 0.25, 1)
    }

    readonly property int largeTitle: 26
    readonly property int title: 20
    readonly property int headline: 16
    readonly property int body: 14
    readonly property int small: 12
    readonly property int footnote: 12
}
