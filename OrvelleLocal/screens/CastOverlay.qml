import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// Over the player while a TV plays the lesson: the lesson's picture, where it plays, and the way
// back to this computer.
Rectangle {
    id: overlay
    objectName: "castOverlay"
    required property PlayerViewModel vm
    property string title
    // A control of it was used: the player takes the keys back.
    signal handled()
    visible: vm.casting
    color: "black"
    PosterArt {
        anchors.fill: parent
        url: overlay.vm.still
        remote: overlay.vm.remoteArt
        seed: overlay.title
        targetWidth: 960
        glyphSize: 0
        opacity: 0.35
    }
    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 12
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "tv"
            size: 48
            color: Theme.night.brand
        }
        TextLabel {
            objectName: "castText"
            Layout.fillWidth: true
            text: overlay.vm.castText
            color: Theme.night.ink
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        PillButton {
            overVideo: true
            Layout.alignment: Qt.AlignHCenter
            prominent: false
            text: qsTr("Play on this computer")
            focusPolicy: Qt.TabFocus
            onClicked: {
                overlay.vm.chooseSoundOutput("auto")
                overlay.handled()
            }
        }
    }
}
