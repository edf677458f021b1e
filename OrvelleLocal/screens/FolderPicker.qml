import QtQuick
import QtQuick.Dialogs

// A folder dialog: the desktop's own where it has one; Qt's otherwise, drawn in the app's colours.
// Qt's Basic style leaves the path bar of its dialog white, under which the theme's white path
// could not be read: the bar takes the theme's surface once the dialog is made.
FolderDialog {
    id: picker
    onVisibleChanged: if (visible) Qt.callLater(tintPathBar)

    function tintPathBar() {
        // The dialog is drawn in the window's overlay, beside its content item.
        const content = picker.parentWindow ? picker.parentWindow.contentItem : null
        const bar = pathBar(content ? content.parent : null)
        if (bar && bar.background)
            bar.background.color = Theme.surface
    }
    // Qt's path bar, known by its up button's spacing.
    function pathBar(item) {
        if (!item)
            return null
        if (item.upButtonSpacing !== undefined)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = pathBar(item.children[i])
            if (found)
                return found
        }
        return null
    }
}
