import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Dialogs

ApplicationWindow {
    id: window
    required property QtObject shell
    required property QtObject store
    required property QtObject catalogue
    required property QtObject outline

    readonly property color brand: Qt.rgba(0.13, 0.88, 0.42, 1)
    readonly property color bg: Qt.rgba(0.039, 0.039, 0.047, 1)
    readonly property color ink: Qt.rgba(1, 1, 1, 0.96)
    readonly property color inkDim: Qt.rgba(1, 1, 1, 0.72)
    readonly property color line: Qt.rgba(1, 1, 1, 0.1)

    width: 900
    height: 700
    visible: true
    color: bg
    title: store.rootName.length > 0 ? store.rootName : "Orvelle Local"

    header: ToolBar {
        background: Rectangle { color: window.bg }
        RowLayout {
            anchors.fill: parent
            anchors.margins: 8
            Label {
                text: window.title
                color: window.ink
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
            }
            Label {
                text: window.outline.lessonCount + " lessons"
                color: window.inkDim
            }
            Button {
                text: "Choose a folder"
                onClicked: {
                    window.shell.beginPicking()
                    folderDialog.open()
                }
            }
        }
    }

    FolderDialog {
        id: folderDialog
        currentFolder: window.shell.documentsURL
        onAccepted: window.shell.folderPicked([selectedFolder])
        onRejected: window.shell.pickingCancelled()
    }

    footer: Column {
        width: window.width
        Rectangle {
            width: parent.width
            height: 36
            visible: window.store.moving
            color: Qt.rgba(1, 1, 1, 0.075)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                BusyIndicator {
                    running: window.store.moving
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                }
                Label {
                    text: window.store.movingLabel
                    color: window.inkDim
                    font.pixelSize: 12
                    Layout.fillWidth: true
                }
                Label {
                    text: window.store.movedBytes
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 36
            visible: !window.store.moving && window.store.preparing.length > 0
            color: Qt.rgba(1, 1, 1, 0.075)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                Label {
                    text: "Reading " + window.store.preparing + "\u2026"
                    color: window.ink
                    Layout.fillWidth: true
                }
                Button {
                    text: "Stop"
                    onClicked: window.store.stopPreparing()
                }
            }
        }
        Rectangle {
            width: parent.width
            height: questionRow.implicitHeight + 16
            visible: window.store.moveQuestion.length > 0
            color: Qt.rgba(1, 1, 1, 0.075)
            RowLayout {
                id: questionRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                Label {
                    text: window.store.moveQuestion
                    color: window.ink
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Button {
                    text: qsTr("Move")
                    Accessible.name: text
                    onClicked: window.shell.acceptMove()
                }
                Button {
                    text: qsTr("Leave them there")
                    Accessible.name: text
                    onClicked: window.store.declineMove()
                }
            }
        }
        Label {
            width: parent.width
            padding: 10
            visible: text.length > 0
            wrapMode: Text.Wrap
            text: window.shell.pickerNote.length > 0 ? window.shell.pickerNote : window.store.message
            color: window.inkDim
        }
        Label {
            width: parent.width
            padding: 10
            topPadding: 0
            visible: text.length > 0
            wrapMode: Text.Wrap
            text: window.shell.downloadsNote
            color: window.inkDim
        }
        Label {
            width: parent.width
            padding: 10
            topPadding: 0
            text: window.catalogue.loading ? "Loading the catalogue…"
                : window.catalogue.error.length > 0 ? window.catalogue.error
                : "Catalogue: " + window.catalogue.itemCount + " entries"
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }
        Label {
            width: parent.width
            padding: 10
            topPadding: 0
            text: window.store.filesLocation
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 12
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: window.store.scanning && window.outline.sections.length === 0
        visible: running
    }

    Label {
        anchors.centerIn: parent
        visible: window.outline.sections.length === 0
        text: window.store.scanning ? "Reading the folder…" : ""
        color: window.inkDim
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 12
        clip: true
        spacing: 14
        model: window.outline.sections
        delegate: Column {
            required property var modelData
            width: list.width
            spacing: 2
            Label {
                text: modelData.title
                color: window.brand
                font.pixelSize: 17
                font.bold: true
            }
            Label {
                text: modelData.subtitle
                visible: text.length > 0
                color: window.inkDim
            }
            Repeater {
                model: modelData.lessons
                delegate: RowLayout {
                    required property var modelData
                    width: list.width
                    Label {
                        text: modelData.number
                        color: window.inkDim
                        Layout.preferredWidth: 28
                    }
                    Label {
                        text: modelData.title
                        color: window.ink
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        text: modelData.detail
                        color: window.inkDim
                    }
                }
            }
            Rectangle { width: list.width; height: 1; color: window.line }
        }
    }
}
