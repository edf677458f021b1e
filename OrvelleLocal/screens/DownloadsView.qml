import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The Downloads tab: the queue, what failed and what is on disk, one row per lesson with its
// buttons. Rows change in place as the queue moves; nothing is made anew for a progress report.
FocusScope {
    id: downloads
    required property OrvelleLocalApp app
    property alias model: vm
    property alias list: list

    DownloadsViewModel {
        id: vm
        downloads: downloads.app.downloads
        card: downloads.app.card
        player: downloads.app.player
        undo: downloads.app.deletions
        queueNote: downloads.app.downloadsNote
    }

    NavigationBar {
        id: nav
        anchors.left: parent.left
        anchors.right: parent.right
        title: qsTr("Downloads")
        trailing: PillButton {
            objectName: "clearFinished"
            visible: vm.canClear
            text: qsTr("Clear")
            prominent: false
            Accessible.name: qsTr("Clear finished downloads")
            onClicked: vm.clearFinished()
        }
    }

    NoteBar {
        id: note
        objectName: "queueNote"
        anchors.top: nav.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        text: vm.queueNote
    }

    Column {
        objectName: "downloadsEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 380)
        spacing: 10
        visible: vm.empty
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "download-circle"
            size: 52
            color: Theme.inkFaint
        }
        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Nothing queued")
            color: Theme.ink
            font.pixelSize: Theme.headline
            font.weight: Font.DemiBold
        }
        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Pick a course or a lesson in Discover and it comes down here, then into your library.")
            color: Theme.inkDim
            font.pixelSize: Theme.footnote
            wrapMode: Text.Wrap
        }
    }

    ListView {
        id: list
        objectName: "downloadsList"
        anchors.top: note.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !vm.empty
        model: vm.rows
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { Accessible.ignored: !visible }
        footer: Item { height: 24 }
        spacing: 8
        // The list is at most a column of readable width, centred in a wide window.
        readonly property int columnWidth: Math.min(width, 760)
        delegate: Loader {
            id: line
            required property string kind
            required property string uuid
            required property string title
            required property string status
            required property string tone
            required property string detail
            required property bool showsProgress
            required property real fraction
            required property var buttons
            required property string speedLine
            required property string trouble
            x: Math.round((ListView.view.width - width) / 2)
            width: ListView.view.columnWidth - 24
            sourceComponent: kind === "header" ? header : kind === "footer" ? footer : taskRow
        }
    }

    Component {
        id: header
        Column {
            readonly property var line: parent
            leftPadding: 4
            rightPadding: 4
            topPadding: 14
            bottomPadding: 6
            spacing: 2
            TextLabel {
                text: line.title
                color: Theme.ink
                font.pixelSize: Theme.headline + 2
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            TextLabel {
                objectName: "queueSpeed"
                visible: text.length > 0
                text: line.speedLine
                color: Theme.inkDim
                font.pixelSize: Theme.small
            }
            TextLabel {
                objectName: "cardTrouble"
                visible: text.length > 0
                text: line.trouble
                color: Theme.warn
                font.pixelSize: Theme.small
                wrapMode: Text.Wrap
                width: line.width - 32
            }
        }
    }

    Component {
        id: footer
        TextLabel {
            readonly property var line: parent
            objectName: "finishedFooter"
            text: line.title
            color: Theme.inkFaint
            font.pixelSize: Theme.small
            leftPadding: 4
        }
    }

    Component {
        id: taskRow
        Rectangle {
            id: card
            readonly property var line: parent
            objectName: "download:" + line.title
            implicitHeight: body.implicitHeight + 20
            color: Theme.surface
            radius: 10
            Accessible.role: Accessible.ListItem
            Accessible.name: line.title + ", " + line.status + ", " + line.detail
            ColumnLayout {
                id: body
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 14
                anchors.rightMargin: 8
                spacing: 6
                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    TextLabel {
                        text: card.line.title
                        color: Theme.ink
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    TextLabel {
                        objectName: "status"
                        text: card.line.status
                        color: card.line.tone === "brand" ? Theme.brand : card.line.tone === "warn" ? Theme.warn : Theme.inkDim
                        font.pixelSize: Theme.small
                        font.weight: Font.DemiBold
                        Layout.rightMargin: 6
                    }
                }
                Rectangle {
                    visible: card.line.showsProgress
                    Layout.fillWidth: true
                    Layout.rightMargin: 6
                    implicitHeight: 4
                    radius: 2
                    color: Theme.line
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, card.line.fraction))
                        height: parent.height
                        radius: 2
                        color: Theme.brand
                    }
                }
                RowLayout {
                    spacing: 4
                    Layout.fillWidth: true
                    TextLabel {
                        objectName: "detail"
                        text: card.line.detail
                        color: Theme.inkFaint
                        font.pixelSize: Theme.small
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                    // Two fixed buttons that take the row's actions: a progress report never
                    // makes them anew, so a focused one keeps the keyboard.
                    Repeater {
                        model: 2
                        delegate: IconButton {
                            required property int index
                            readonly property var entry: card.line.buttons.length > index ? card.line.buttons[index] : null
                            visible: entry !== null
                            objectName: entry ? entry.action : ""
                            iconName: entry ? entry.icon : ""
                            iconColor: entry && entry.destructive ? Theme.danger : Theme.brand
                            label: entry ? entry.label : ""
                            // Another process runs the queue: its rows are shown, not steered.
                            enabled: !vm.readOnly
                            onClicked: if (entry) vm.perform(entry.action, card.line.uuid)
                        }
                    }
                }
            }
        }
    }
}
