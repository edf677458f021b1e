import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// Before a library has been read: what the app does, the last folder, the store's message and
// the one action, choosing a folder.
Flickable {
    id: welcome
    required property RootViewModel model
    signal pick()
    contentHeight: column.implicitHeight + 64
    clip: true
    ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }

    ColumnLayout {
        id: column
        width: Math.min(welcome.width - 48, 560)
        x: (welcome.width - width) / 2
        y: 32
        spacing: 18

        TextLabel {
            text: qsTr("Your lessons, offline.")
            color: Theme.ink
            font.pixelSize: Theme.largeTitle
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
        }
        TextLabel {
            text: welcome.model.welcomeIntro
            color: Theme.inkDim
            wrapMode: Text.Wrap
            lineHeight: 1.15
            Layout.fillWidth: true
        }
        Repeater {
            model: welcome.model.welcomePoints
            delegate: RowLayout {
                required property var modelData
                spacing: 14
                Layout.fillWidth: true
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 10
                    color: Theme.surfaceStrong
                    Layout.alignment: Qt.AlignTop
                    Icon {
                        anchors.centerIn: parent
                        name: modelData.icon
                        size: 22
                        color: Theme.brand
                    }
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    TextLabel {
                        text: modelData.title
                        color: Theme.ink
                        font.pixelSize: Theme.headline
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    TextLabel {
                        text: modelData.line
                        color: Theme.inkDim
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
        }
        TextLabel {
            visible: text.length > 0
            text: welcome.model.lastFolder
            color: Theme.inkFaint
            font.pixelSize: Theme.small
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        TextLabel {
            objectName: "welcomeMessage"
            visible: text.length > 0
            text: welcome.model.message
            color: Theme.warn
            font.pixelSize: Theme.small
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        PillButton {
            objectName: "chooseFolder"
            text: qsTr("Choose a folder")
            iconName: "folder-plus"
            Layout.fillWidth: true
            Layout.topMargin: 6
            onClicked: welcome.pick()
        }
    }
}
