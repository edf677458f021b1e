import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

ApplicationWindow {
    id: window
    required property OrvelleLocalApp app

    width: 1000
    height: 720
    minimumWidth: 560
    minimumHeight: 480
    visible: true
    color: Theme.bg
    title: root.model.windowTitle
    palette.window: Theme.bg
    palette.windowText: Theme.ink
    palette.text: Theme.ink
    palette.base: Theme.sheet
    palette.button: Theme.surfaceStrong
    palette.buttonText: Theme.ink
    // The hover and press shades of menus and lists: Qt's defaults are light shades, under which
    // the dark theme's white text could not be read.
    palette.light: Theme.hover
    palette.midlight: Theme.press
    // A menu's frame.
    palette.dark: Theme.press
    palette.highlight: Theme.brand
    palette.highlightedText: Theme.onBrand
    palette.toolTipBase: Theme.sheet
    palette.toolTipText: Theme.ink
    palette.placeholderText: Theme.inkFaint
    font.pixelSize: Theme.body

    Component.onCompleted: window.app.shareDialog.presentable = true

    RootView {
        id: root
        anchors.fill: parent
        app: window.app
    }

    // A folder dropped on the window opens as the library; lesson files play.
    DropArea {
        anchors.fill: parent
        onEntered: drag => drag.accepted = drag.hasUrls
        onDropped: drop => {
            if (!drop.hasUrls)
                return
            window.app.openDropped(drop.urls)
            drop.accept()
        }
    }
}
