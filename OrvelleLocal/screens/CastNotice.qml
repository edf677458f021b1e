import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// What the last cast came to, or what a TV needs, with the MP4 copy offered where it helps.
Rectangle {
    id: notice
    objectName: "castNotice"
    required property PlayerViewModel vm
    // A control of it was used: the player takes the keys back.
    signal handled()
    visible: vm.castNotice.length > 0 || vm.copying
    implicitWidth: noticeRow.implicitWidth + 28
    height: noticeRow.implicitHeight + 20
    radius: 14
    color: Qt.rgba(0.08, 0.08, 0.09, 0.94)
    border.color: Qt.rgba(1, 1, 1, 0.12)
    RowLayout {
        id: noticeRow
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 16
        spacing: 10
        BusyIndicator {
            Accessible.ignored: !visible
            visible: notice.vm.copying
            running: visible
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
        }
        TextLabel {
            objectName: "castNoticeText"
            Layout.fillWidth: true
            Layout.maximumWidth: 440
            text: notice.vm.copying ? qsTr("Making an MP4 copy for the TV…") : notice.vm.castNotice
            color: Theme.night.ink
            font.pixelSize: Theme.small
            wrapMode: Text.Wrap
        }
        PillButton {
            overVideo: true
            visible: notice.vm.copyOffered && !notice.vm.copying
            text: qsTr("Make an MP4 copy")
            focusPolicy: Qt.TabFocus
            onClicked: {
                notice.vm.makeCastCopy()
                notice.handled()
            }
        }
        IconButton {
            overVideo: true
            visible: !notice.vm.copying
            focusPolicy: Qt.TabFocus
            iconName: "xmark"
            label: qsTr("Dismiss")
            onClicked: {
                notice.vm.dismissCastNotice()
                notice.handled()
            }
        }
    }
}
