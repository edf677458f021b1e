import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// A screen's top bar: a leading button, the title, the search field and a trailing button.
Rectangle {
    id: bar
    property string title
    property Item leading
    property Item trailing
    property bool searchVisible: false
    property alias searchText: search.text
    property alias searchField: search
    implicitHeight: 56
    color: Theme.bg

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8
        Item {
            implicitWidth: bar.leading ? bar.leading.implicitWidth : 0
            implicitHeight: bar.leading ? bar.leading.implicitHeight : 0
            data: bar.leading ? [bar.leading] : []
        }
        TextLabel {
            text: bar.title
            color: Theme.ink
            font.pixelSize: Theme.title
            font.weight: Font.Bold
            elide: Text.ElideRight
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
        }
        SearchField {
            id: search
            visible: bar.searchVisible
            Layout.preferredWidth: Math.min(320, bar.width * 0.42)
        }
        Item {
            implicitWidth: bar.trailing ? bar.trailing.implicitWidth : 0
            implicitHeight: bar.trailing ? bar.trailing.implicitHeight : 0
            data: bar.trailing ? [bar.trailing] : []
        }
    }
}
