import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The question asked when a folder was opened while the previous library holds lessons.
Rectangle {
    id: bar
    required property OrvelleLocalApp app
    property string question
    visible: question.length > 0
    implicitHeight: visible ? row.implicitHeight + 20 : 0
    color: Theme.surfaceStrong
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 16
        spacing: 10
        TextLabel {
            text: bar.question
            color: Theme.ink
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PillButton {
            text: qsTr("Move")
            implicitHeight: 32
            onClicked: bar.app.acceptMove()
        }
        PillButton {
            text: qsTr("Leave them there")
            prominent: false
            implicitHeight: 32
            onClicked: bar.app.store.declineMove()
        }
    }
}
