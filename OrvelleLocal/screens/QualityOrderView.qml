import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The download quality order: drag a row by its handle (or use Move up / Move down) to reorder;
// every change is saved at once.
ColumnLayout {
    id: page
    required property SettingsViewModel model
    signal back()
    spacing: 0
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Download quality")
    Keys.onEscapePressed: event => {
        page.back()
        event.accepted = true
    }
    Component.onCompleted: forceActiveFocus()

    readonly property int rowHeight: 48

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 12
        IconButton {
            objectName: "qualityBack"
            iconName: "chevron-left"
            label: qsTr("Back to the settings")
            onClicked: page.back()
        }
        TextLabel {
            text: qsTr("Download quality")
            color: Theme.ink
            font.pixelSize: Theme.headline + 1
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
            Accessible.role: Accessible.Heading
        }
        Item { implicitWidth: 36 }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 20
        spacing: 22

        FormSection {
            header: qsTr("Quality")
            footer: qsTr("Every download asks for the first rendition here that the CDN actually publishes, then works down the list. Drag to reorder.")
            Item {
                Layout.fillWidth: true
                implicitHeight: page.model.qualities.length * page.rowHeight
                Repeater {
                    id: rows
                    model: page.model.qualities
                    delegate: Rectangle {
                        id: qualityRow
                        required property var modelData
                        required property int index
                        readonly property bool dragging: drag.active
                        objectName: "quality:" + modelData.label
                        width: parent.width
                        height: page.rowHeight
                        y: dragging ? Math.max(0, Math.min(parent.height - height, index * page.rowHeight + drag.translation.y))
                                    : index * page.rowHeight
                        z: dragging ? 2 : 0
                        radius: 10
                        color: dragging ? Theme.surfaceStrong : "transparent"
                        Accessible.role: Accessible.ListItem
                        Accessible.name: modelData.label + (modelData.tier.length > 0 ? ", " + modelData.tier : "")
                        Behavior on y { enabled: !qualityRow.dragging; NumberAnimation { duration: 120 } }
                        Rectangle {
                            visible: qualityRow.index > 0 && !qualityRow.dragging
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 12
                            height: 1
                            color: Theme.line
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            anchors.rightMargin: 8
                            spacing: 4
                            Item {
                                objectName: "handle"
                                implicitWidth: 36
                                implicitHeight: 36
                                Icon { anchors.centerIn: parent; name: "grip"; size: 18; color: Theme.inkFaint }
                                HoverHandler { cursorShape: qualityRow.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor }
                                DragHandler {
                                    id: drag
                                    target: null
                                    yAxis.enabled: true
                                    xAxis.enabled: false
                                    onActiveChanged: {
                                        if (active)
                                            return
                                        const to = Math.round(qualityRow.index + translation.y / page.rowHeight)
                                        page.model.moveQuality(qualityRow.index, Math.max(0, Math.min(rows.count - 1, to)))
                                    }
                                }
                            }
                            TextLabel {
                                text: qualityRow.modelData.label
                                color: Theme.ink
                                Layout.fillWidth: true
                            }
                            TextLabel {
                                visible: text.length > 0
                                text: qualityRow.modelData.tier
                                color: Theme.inkFaint
                                font.pixelSize: Theme.small - 1
                            }
                            IconButton {
                                objectName: "moveUp"
                                iconName: "arrow-up"
                                label: qsTr("Move %1 up").arg(qualityRow.modelData.label)
                                enabled: qualityRow.index > 0
                                implicitWidth: 32
                                implicitHeight: 32
                                onClicked: page.model.moveQuality(qualityRow.index, qualityRow.index - 1)
                            }
                            IconButton {
                                objectName: "moveDown"
                                iconName: "arrow-down"
                                label: qsTr("Move %1 down").arg(qualityRow.modelData.label)
                                enabled: qualityRow.index < rows.count - 1
                                implicitWidth: 32
                                implicitHeight: 32
                                onClicked: page.model.moveQuality(qualityRow.index, qualityRow.index + 1)
                            }
                        }
                    }
                }
            }
        }

        FormSection {
            PillButton {
                objectName: "resetQuality"
                text: qsTr("Reset to default")
                prominent: false
                Layout.margins: 6
                onClicked: page.model.resetQuality()
            }
        }
        Item { Layout.fillHeight: true }
    }
}
