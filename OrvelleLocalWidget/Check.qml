import QtQuick

// The extension check (a medium widget): the seal, then "Extension loaded" and what that proves,
// on the card's near-black. Drawn only by a plug-in that loaded, so seeing it is the proof.
Rectangle {
    id: root
    property var check: ({})
    readonly property color brand: Qt.rgba(0.13, 0.88, 0.42, 1)
    width: 364
    height: 170
    color: Qt.rgba(0.039, 0.039, 0.047, 1)
    radius: 20
    Accessible.role: Accessible.StaticText
    Accessible.name: (check.title || "") + ". " + (check.text || "")
    // The check's window closes with Escape as with its close button.
    focus: true
    Keys.onEscapePressed: Qt.quit()

    Column {
        x: 16
        y: 16
        width: parent.width - 32
        height: parent.height - 32
        spacing: 6

        // "checkmark.seal.fill"
        Rectangle {
            width: 30; height: 30; radius: 15
            color: root.brand
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "\u2713"
                color: Qt.rgba(0.039, 0.039, 0.047, 1)
                font.pixelSize: 18
                font.bold: true
            }
        }
        Item { width: 1; height: parent.height - 30 - title.implicitHeight - note.implicitHeight - 18 }
        Text {
            textFormat: Text.PlainText
            id: title
            width: parent.width
            text: root.check.title || ""
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Text {
            textFormat: Text.PlainText
            id: note
            width: parent.width
            text: root.check.text || ""
            color: Qt.rgba(0.92, 0.92, 0.96, 0.6)
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }
}
