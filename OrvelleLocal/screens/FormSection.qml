import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A group of a form: a header, its rows on a rounded surface, and a footer.
ColumnLayout {
    id: section
    property string header
    property string footer
    default property alias rows: body.data
    spacing: 6
    Layout.fillWidth: true

    TextLabel {
        visible: section.header.length > 0
        text: section.header.toUpperCase()
        color: Theme.inkFaint
        font.pixelSize: Theme.small
        font.letterSpacing: 0.6
        Layout.leftMargin: 14
        Accessible.role: Accessible.Heading
    }
    Rectangle {
        radius: 12
        color: Theme.surface
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 8
        ColumnLayout {
            id: body
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
            spacing: 0
        }
    }
    TextLabel {
        visible: section.footer.length > 0
        text: section.footer
        color: Theme.inkFaint
        font.pixelSize: Theme.small
        wrapMode: Text.Wrap
        Layout.fillWidth: true
        Layout.leftMargin: 14
        Layout.rightMargin: 14
    }
}
