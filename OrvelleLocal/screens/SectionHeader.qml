import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A block's header: its title and a dimmed detail.
Item {
    id: header
    property string title
    property string detail
    property int leftPadding: 0
    property int rightPadding: 0
    property int topPadding: 0
    property int bottomPadding: 0
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: header.leftPadding
        anchors.rightMargin: header.rightPadding
        anchors.topMargin: header.topPadding
        anchors.bottomMargin: header.bottomPadding
        spacing: 8
        TextLabel {
            text: header.title
            color: Theme.ink
            font.pixelSize: Theme.headline + 2
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        TextLabel {
            text: header.detail
            color: Theme.inkFaint
            font.pixelSize: Theme.small
            Layout.alignment: Qt.AlignBaseline
        }
        Item { Layout.fillWidth: true }
    }
}
