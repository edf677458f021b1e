import QtQuick

// The download card (the lock-screen layout): icon, header and percent, the lesson's title, the
// footnote when there is one, and the progress bar, on the card's near-black in the brand's green,
// or on white where the desktop is light (its host sets `light`).
// Every text is plain: a title is the site's data, never markup (an <img> in it would be fetched).
Rectangle {
    id: root
    property var card: ({})
    property bool light: false
    readonly property color brand: Qt.rgba(0.13, 0.88, 0.42, 1)
    // The brand's green as text: darker on white, where the bright one is hard to read.
    readonly property color brandText: light ? Qt.rgba(0.04, 0.50, 0.22, 1) : brand
    readonly property color ink: light ? Qt.rgba(0.07, 0.07, 0.09, 1) : "white"
    readonly property color secondary: light ? Qt.rgba(0.24, 0.24, 0.29, 1) : Qt.rgba(0.92, 0.92, 0.96, 0.6)
    // As tall as what it shows: a card without a footnote is a line shorter.
    width: 380
    height: content.implicitHeight + 28
    color: light ? Qt.rgba(0.98, 0.98, 0.99, 1) : Qt.rgba(0.039, 0.039, 0.047, 1)
    border.width: light ? 1 : 0
    border.color: Qt.rgba(0, 0, 0, 0.12)
    radius: 14
    Accessible.role: Accessible.StatusBar
    Accessible.name: (card.title || "") + ", " + (card.percent || "")

    Row {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        // "arrow.down.circle.fill" / "pause.circle.fill"
        Rectangle {
            width: 30; height: 30; radius: 15
            color: root.brand
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: root.card.paused ? "\u275A\u275A" : "\u2193"
                color: Qt.rgba(0.039, 0.039, 0.047, 1)
                font.pixelSize: root.card.paused ? 11 : 19
                font.bold: true
            }
        }
        Column {
            width: parent.width - 42
            spacing: 5
            Item {
                width: parent.width
                height: header.implicitHeight
                Text {
                    textFormat: Text.PlainText
                    id: header
                    anchors.left: parent.left
                    anchors.right: percent.left
                    anchors.rightMargin: 8
                    text: root.card.header || ""
                    color: root.secondary
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    id: percent
                    anchors.right: parent.right
                    text: root.card.percent || ""
                    color: root.brandText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: root.card.title || ""
                color: root.ink
                font.pixelSize: 15
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                visible: !!root.card.footnote
                text: root.card.footnote || ""
                color: root.secondary
                font.pixelSize: 11
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Rectangle {
                width: parent.width; height: 4; radius: 2
                color: root.light ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(1, 1, 1, 0.15)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, root.card.fraction || 0))
                    height: parent.height; radius: 2
                    color: root.light ? root.brandText : root.brand
                }
            }
        }
    }
}
