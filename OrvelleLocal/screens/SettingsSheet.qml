import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The settings sheet behind the library's sliders button; its sections arrive with the Discover
// and Downloads screens.
Popup {
    id: sheet
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 40)
    padding: 22
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { radius: 16; color: Theme.sheet; border.color: Theme.line }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }
    contentItem: ColumnLayout {
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Settings")
        spacing: 14
        Label { text: qsTr("Settings"); color: Theme.ink; font.pixelSize: Theme.headline + 1; font.weight: Font.Bold }
        Label {
            text: qsTr("The download quality order, the background journal and the library figures will be set here. Until then, orvelle prefs and orvelle journal show them from the command line.")
            color: Theme.inkDim
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PillButton { text: qsTr("Done"); prominent: false; Layout.alignment: Qt.AlignRight; onClicked: sheet.close() }
    }
}
