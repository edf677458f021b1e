import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// Every keyboard shortcut of the app, in two columns (one where the window is narrow).
Dialog {
    id: sheet
    objectName: "shortcutsSheet"
    title: qsTr("Keyboard shortcuts")
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(760, (parent ? parent.width : 760) - 48)
    height: Math.min(implicitHeight, (parent ? parent.height : 600) - 48)
    padding: 22
    topPadding: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 16
        color: Theme.sheet
        border.color: Theme.line
    }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    header: RowLayout {
        TextLabel {
            text: sheet.title
            color: Theme.ink
            font.pixelSize: Theme.headline + 1
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Layout.fillWidth: true
            Layout.leftMargin: 22
            Layout.topMargin: 18
        }
        IconButton {
            objectName: "closeShortcuts"
            iconName: "xmark"
            label: qsTr("Close")
            Layout.rightMargin: 12
            Layout.topMargin: 12
            onClicked: sheet.close()
        }
    }

    contentItem: Flickable {
        clip: true
        contentHeight: columns.implicitHeight
        implicitHeight: columns.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.title

        GridLayout {
            id: columns
            width: parent.width
            columns: width > 600 ? 2 : 1
            columnSpacing: 28
            rowSpacing: 18
            Repeater {
                model: KeyTable.groups
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    TextLabel {
                        text: modelData.title
                        color: Theme.inkDim
                        font.pixelSize: Theme.footnote
                        font.weight: Font.DemiBold
                        font.capitalization: Font.AllUppercase
                        Accessible.role: Accessible.Heading
                        Layout.bottomMargin: 4
                    }
                    Repeater {
                        model: modelData.keys
                        delegate: RowLayout {
                            required property var modelData
                            objectName: "shortcut:" + modelData.does
                            spacing: 12
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.does + ": " + modelData.keys
                            TextLabel {
                                text: modelData.does
                                color: Theme.ink
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                                Accessible.ignored: true
                            }
                            Rectangle {
                                radius: 6
                                color: Theme.surfaceStrong
                                border.color: Theme.line
                                implicitWidth: keyLabel.implicitWidth + 14
                                implicitHeight: keyLabel.implicitHeight + 6
                                TextLabel {
                                    id: keyLabel
                                    anchors.centerIn: parent
                                    text: modelData.keys
                                    color: Theme.ink
                                    font.pixelSize: Theme.small
                                    font.family: "monospace"
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
