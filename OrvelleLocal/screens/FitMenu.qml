import QtQuick
import QtQuick.Controls

// A menu as wide as its widest item (longer words, a long sound card's name), within the window.
Menu {
    property real minimumWidth: 200
    width: {
        let widest = minimumWidth
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i) ? itemAt(i).implicitWidth : 0)
        const room = parent && parent.Window.window ? parent.Window.window.width - 16 : widest
        return Math.min(widest + leftPadding + rightPadding, room)
    }
}
