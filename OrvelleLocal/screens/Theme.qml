pragma Singleton
import QtQuick

// The app's colours (dark everywhere, brand tint) and text sizes.
QtObject {
    readonly property color brand: Qt.rgba(0.13, 0.88, 0.42, 1)
    readonly property color bg: Qt.rgba(0.039, 0.039, 0.047, 1)
    readonly property color warn: Qt.rgba(0.98, 0.72, 0.25, 1)
    readonly property color danger: Qt.rgba(0.95, 0.32, 0.31, 1)
    readonly property color surface: Qt.rgba(1, 1, 1, 0.045)
    readonly property color surfaceStrong: Qt.rgba(1, 1, 1, 0.075)
    readonly property color line: Qt.rgba(1, 1, 1, 0.1)
    readonly property color ink: Qt.rgba(1, 1, 1, 0.96)
    readonly property color inkDim: Qt.rgba(1, 1, 1, 0.72)
    readonly property color inkFaint: Qt.rgba(1, 1, 1, 0.5)
    // Text on a brand-coloured button.
    readonly property color onBrand: Qt.rgba(0.02, 0.1, 0.05, 1)
    // Opaque backgrounds for sheets and menus over the window.
    readonly property color sheet: Qt.rgba(0.085, 0.085, 0.095, 1)
    readonly property color hover: Qt.rgba(0.16, 0.16, 0.18, 1)
    readonly property color press: Qt.rgba(0.21, 0.21, 0.24, 1)

    readonly property int largeTitle: 26
    readonly property int title: 20
    readonly property int headline: 16
    readonly property int body: 14
    readonly property int small: 12
    readonly property int footnote: 12
}
