import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The player's header: close, the lesson's title and quality, fit or fill, the output menu's
// button, picture in picture and full screen. It fades with the other controls.
Rectangle {
    id: header
    // The player page: its state (controls shown, the queue open, narrow) and its actions.
    required property Item player
    readonly property PlayerViewModel vm: header.player.playerVm
    // The output button asks for its menu, which the page keeps (it outlives a faded header).
    signal outputsRequested(Item button)
    height: 76
    visible: opacity > 0
    opacity: header.player.controlsShown ? 1 : 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    // Dark enough under the texts for a white picture.
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.78) }
        GradientStop { position: 0.6; color: Qt.rgba(0, 0, 0, 0.5) }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
    }
    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 58
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        IconButton {
            overVideo: true
            objectName: "playerClose"
            focusPolicy: Qt.TabFocus
            iconName: "xmark"
            label: qsTr("Close")
            onClicked: header.vm.close()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            TextLabel {
                objectName: "playerTitle"
                Layout.fillWidth: true
                text: header.player.session ? header.player.session.title : header.player.app.player.lessonTitle
                color: "white"
                font.pixelSize: Theme.body
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            TextLabel {
                visible: text.length > 0
                text: header.vm.quality
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 10
                font.weight: Font.Black
            }
        }
        IconButton {
            overVideo: true
            objectName: "playerFit"
            focusPolicy: Qt.TabFocus
            iconName: header.vm.fill ? "shrink" : "expand"
            label: header.vm.fill ? qsTr("Fit the whole video") : qsTr("Fill the screen")
            onClicked: {
                header.vm.toggleFit()
                header.player.showChrome()
                header.player.forceActiveFocus()
            }
        }
        IconButton {
            id: outputButton
            overVideo: true
            objectName: "playerOutput"
            focusPolicy: Qt.TabFocus
            iconName: "output"
            iconColor: header.vm.casting ? Theme.night.brand : "white"
            label: qsTr("Audio and video output")
            onClicked: {
                header.vm.openOutputs()
                outputMenu.popup(outputButton, 0, outputButton.height)
            }
        }
        IconButton {
            overVideo: true
            objectName: "playerPip"
            focusPolicy: Qt.TabFocus
            iconName: "pip"
            label: qsTr("Picture in picture")
            onClicked: {
                header.vm.setPictureInPicture(!header.vm.pictureInPicture)
                header.player.forceActiveFocus()
            }
        }
        IconButton {
            overVideo: true
            objectName: "playerFullScreen"
            focusPolicy: Qt.TabFocus
            iconName: header.vm.fullScreen ? "fullscreen-exit" : "fullscreen"
            label: header.vm.fullScreen ? qsTr("Leave full screen") : qsTr("Full screen")
            onClicked: {
                header.player.toggleFullScreen()
                header.player.forceActiveFocus()
            }
        }
    }
}
