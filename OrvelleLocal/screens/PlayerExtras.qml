import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The speed, the lesson steps and the queue: at the bar's end in wide windows, floating above it
// in narrow ones.
Row {
    id: extras
    // The player page: its state (controls shown, the queue open, narrow) and its actions.
    required property Item player
    readonly property PlayerViewModel vm: player.playerVm
    spacing: 2

    Button {
        anchors.verticalCenter: parent.verticalCenter
        objectName: "rate"
        focusPolicy: Qt.TabFocus
        // A TV that plays at one speed only.
        enabled: extras.vm.canChangeRate
        opacity: enabled ? 1 : 0.4
        text: extras.vm.rateText
        flat: true
        Accessible.name: extras.vm.rateLabel
        onClicked: {
            extras.player.session.cycleRate()
            extras.player.forceActiveFocus()
        }
        implicitHeight: 30
        leftPadding: 10
        rightPadding: 10
        contentItem: Label {
            text: extras.vm.rateText
            color: extras.player.session && extras.player.session.rate === 1 ? Theme.night.inkDim : Theme.night.ink
            font.pixelSize: Theme.small
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: height / 2
            color: extras.player.session && extras.player.session.rate === 1 ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(1, 1, 1, 0.22)
            border.width: parent.visualFocus ? 2 : 0
            border.color: Theme.night.brand
        }
    }
    OverlayButton {
        keysTo: extras.player
        objectName: "previousLesson"
        anchors.verticalCenter: parent.verticalCenter
        glyph: 13
        iconName: "backward-end"
        label: qsTr("Previous lesson")
        enabled: extras.vm.hasPrevious
        onClicked: extras.player.session.step(false)
    }
    OverlayButton {
        keysTo: extras.player
        objectName: "nextLesson"
        anchors.verticalCenter: parent.verticalCenter
        glyph: 13
        iconName: "forward-end"
        label: qsTr("Next lesson")
        enabled: extras.vm.hasNext
        onClicked: extras.player.session.step(true)
    }
    ToolButton {
        objectName: "queueButton"
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: qsTr("Queue")
        focusPolicy: Qt.TabFocus
        onClicked: extras.player.toggleQueue()
        Keys.onReturnPressed: clicked()
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Queue")
        ToolTip.delay: 600
        contentItem: Row {
            spacing: 6
            Icon { name: "list"; size: 18; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            TextLabel {
                objectName: "queuePosition"
                visible: text.length > 0
                text: extras.vm.queuePosition
                color: Theme.night.ink
                font.pixelSize: Theme.small
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: 8
            color: extras.player.queueOpen || parent.down ? Qt.rgba(1, 1, 1, 0.18) : parent.hovered || parent.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
            border.width: parent.visualFocus ? 2 : 0
            border.color: Theme.night.brand
        }
    }
}
