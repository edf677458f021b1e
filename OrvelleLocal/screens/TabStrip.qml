import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The tab bar: Library, Discover, Downloads (with the active downloads as a badge).
Rectangle {
    id: strip
    required property RootViewModel model
    // The Downloads tab's badge: the active lessons of whichever process runs the queue.
    property int downloadsBadge: model.badge
    // The app menu's button, at the strip's end (the menu opens under it).
    signal menuRequested(Item button)
    implicitHeight: 48
    color: Theme.bg
    // The room the tabs have beside the menu button, and whether they need more than that.
    readonly property real room: width - 24 - 3 * 4 - menuButton.implicitWidth - 8
    readonly property bool crowded: {
        let natural = 0
        for (let i = 0; i < tabs.count; ++i)
            natural += tabs.itemAt(i) ? tabs.itemAt(i).implicitWidth : 0
        return natural > room
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Theme.line
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 4

        Repeater {
            id: tabs
            model: [
                { tab: RootViewModel.Library, label: qsTr("Library"), icon: "books", keys: KeyTable.shown(KeyTable.tabs[0]) },
                { tab: RootViewModel.Discover, label: qsTr("Discover"), icon: "sparkles", keys: KeyTable.shown(KeyTable.tabs[1]) },
                { tab: RootViewModel.Downloads, label: qsTr("Downloads"), icon: "download", keys: KeyTable.shown(KeyTable.tabs[2]) }
            ]
            delegate: TabButton {
                id: tabButton
                required property var modelData
                readonly property bool selected: strip.model.tab === modelData.tab
                readonly property int badge: modelData.tab === RootViewModel.Downloads ? strip.downloadsBadge : 0
                objectName: "tab" + modelData.label
                checkable: false
                Accessible.role: Accessible.PageTab
                Accessible.name: badge > 0 ? qsTr("%1, %2 active").arg(modelData.label).arg(badge) : modelData.label
                Accessible.checked: selected
                Accessible.onPressAction: clicked() // a tab is pressed as it is clicked
                Accessible.ignored: !visible // under the full-window player
                implicitHeight: 36
                leftPadding: 12
                rightPadding: 12
                // In a window too narrow for the three, each gets a third of the room and its name
                // is cut short (the tooltip and the accessible name keep it whole).
                Layout.maximumWidth: strip.crowded ? Math.max(48, strip.room / 3) : Number.POSITIVE_INFINITY
                onClicked: strip.model.tab = modelData.tab
                ToolTip.visible: hovered
                ToolTip.text: qsTr("%1 (%2)").arg(modelData.label).arg(modelData.keys)
                ToolTip.delay: 600
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                contentItem: RowLayout {
                    spacing: 8
                    Icon {
                        name: tabButton.modelData.icon
                        size: 18
                        color: tabButton.selected ? Theme.brand : Theme.inkDim
                    }
                    TextLabel {
                        Accessible.ignored: true // the tab's name says it
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: tabButton.modelData.label
                        color: tabButton.selected ? Theme.ink : Theme.inkDim
                        font.pixelSize: Theme.body
                        font.weight: tabButton.selected ? Font.DemiBold : Font.Normal
                    }
                    Rectangle {
                        visible: tabButton.badge > 0
                        implicitWidth: Math.max(20, badgeLabel.implicitWidth + 10)
                        implicitHeight: 20
                        radius: 10
                        color: Theme.brand
                        TextLabel {
                            id: badgeLabel
                            Accessible.ignored: true // the tab's name says the count
                            anchors.centerIn: parent
                            text: tabButton.badge
                            color: Theme.onBrand
                            font.pixelSize: Theme.small
                            font.weight: Font.Bold
                        }
                    }
                }
                background: Rectangle {
                    radius: 8
                    color: tabButton.selected ? Theme.surfaceStrong : tabButton.hovered ? Theme.surface : "transparent"
                    border.width: tabButton.visualFocus ? 2 : 0
                    border.color: Theme.brand
                }
            }
        }
        Item { Layout.fillWidth: true }
        IconButton {
            id: menuButton
            objectName: "appMenuButton"
            iconName: "menu"
            label: qsTr("Main menu")
            Accessible.role: Accessible.ButtonMenu
            onClicked: strip.menuRequested(menuButton)
        }
    }
}
