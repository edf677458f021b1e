import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs

// A folder dialog: the desktop's own where it has one; Qt's otherwise, drawn in the app's colours.
// Qt's Basic style leaves the path bar of its dialog white, under which the theme's white path
// could not be read, and its up button without a name for screen readers: both are mended once
// the dialog is made.
FolderDialog {
    id: picker
    onVisibleChanged: if (visible) Qt.callLater(mendPathBar)

    function mendPathBar() {
        // The dialog is drawn in the window's overlay, beside its content item.
        const content = picker.parentWindow ? picker.parentWindow.contentItem : null
        const bar = pathBar(content ? content.parent : null)
        if (!bar)
            return
        if (bar.background)
            bar.background.color = Theme.surface
        if (bar.upButton && !bar.upButton.text) {
            bar.upButton.text = qsTr("Parent folder")
            bar.upButton.display = AbstractButton.IconOnly
        }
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
