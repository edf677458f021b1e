import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The full-window player while a lesson is set. Until playback lands it names the lesson.
Rectangle {
    id: page
    required property PlayerCoordinator player
    color: "black"
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: page.player.close()
    MouseArea { anchors.fill: parent }
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 14
        Icon { name: "play-circle"; size: 56; color: Theme.brand; Layout.alignment: Qt.AlignHCenter }
        Label {
            objectName: "playerTitle"
            text: page.player.lessonTitle
            color: Theme.ink
            font.pixelSize: Theme.title
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: qsTr("Playback comes with the player. Escape or Close goes back to the library.")
            color: Theme.inkDim
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        PillButton {
            text: qsTr("Close")
            prominent: false
            Layout.alignment: Qt.AlignHCenter
            onClicked: page.player.close()
        }
    }
}
