import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// The settings sheet: the folder, downloads, the library's figures and the version, then a folded
// "Troubleshooting" section with the background journal, the download card's diagnosis and "Copy
// logs" (one report on the clipboard). The quality order opens inside the sheet.
Popup {
    id: sheet
    required property OrvelleLocalApp app
    property alias model: vm
    property alias pages: pages
    // The troubleshooting section unfolded.
    property bool troubleshooting: false
    signal chooseFolder()
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(620, (parent ? parent.width : 620) - 40)
    height: Math.min(820, (parent ? parent.height : 820) - 40)
    padding: 0
    // On the quality page Escape goes back to the settings; on the settings it closes the sheet.
    closePolicy: pages.depth > 1 ? Popup.NoAutoClose : Popup.CloseOnEscape
    background: Rectangle { radius: 16; color: Theme.sheet; border.color: Theme.line }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.55) }

    SettingsViewModel {
        id: vm
        app: sheet.app
    }

    // A row of a form: a label and its value at the far end.
    component ValueRow: RowLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.preferredHeight: 40
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ", " + value
        TextLabel { text: parent.label; color: Theme.ink }
        TextLabel {
            text: parent.value
            color: Theme.inkDim
            elide: Text.ElideMiddle
            horizontalAlignment: Text.AlignRight
            Layout.fillWidth: true
        }
    }
    // A button row of a form.
    component FormButton: ItemDelegate {
        id: formButton
        // A screen reader's press is a click (an item delegate offers no press of its own); not
        // read while folded away.
        Accessible.onPressAction: clicked()
        Accessible.ignored: !visible
        property color tint: Theme.brand
        Layout.fillWidth: true
        implicitHeight: 40
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: Rectangle {
            radius: 10
            color: formButton.hovered ? Theme.surfaceStrong : "transparent"
            border.width: formButton.visualFocus ? 2 : 0
            border.color: Theme.brand
        }
        contentItem: Label {
            text: formButton.text
            color: formButton.enabled ? formButton.tint : Theme.inkFaint
            leftPadding: 4
        }
    }

    contentItem: StackView {
        id: pages
        clip: true
        initialItem: settingsPage
    }

    Component {
        id: settingsPage
        ColumnLayout {
            spacing: 0
            Accessible.role: Accessible.Dialog
            Accessible.name: qsTr("Library settings")
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                Item { implicitWidth: doneButton.implicitWidth; implicitHeight: 1 }
                TextLabel {
                    text: qsTr("Library")
                    color: Theme.ink
                    font.pixelSize: Theme.headline + 1
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                    Accessible.role: Accessible.Heading
                }
                PillButton {
                    id: doneButton
                    objectName: "done"
                    text: qsTr("Done")
                    prominent: false
                    implicitHeight: 32
                    onClicked: sheet.close()
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.line }

            ScrollView {
                id: scroll
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: scroll.availableWidth - 40
                    x: 20
                    spacing: 22
                    Item { implicitHeight: vm.copied.length > 0 ? 34 : 2 }

                    FormSection {
                        header: qsTr("Folder")
                        footer: vm.folderFooter
                        ValueRow { objectName: "folderName"; label: qsTr("Name"); value: vm.folderName }
                        ValueRow { label: qsTr("Location"); value: vm.filesLocation }
                        ValueRow { objectName: "source"; label: qsTr("Source"); value: vm.source }
                        ValueRow {
                            objectName: "folderStatus"
                            visible: vm.statusLabel.length > 0
                            label: vm.statusLabel
                            value: vm.statusValue
                        }
                        TextLabel {
                            objectName: "folderMessage"
                            visible: vm.message.length > 0
                            text: vm.message
                            color: Theme.inkDim
                            font.pixelSize: Theme.small
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.margins: 12
                            Layout.topMargin: 4
                        }
                        FormButton {
                            objectName: "chooseFolder"
                            text: qsTr("Choose folder")
                            enabled: vm.canChoose
                            onClicked: sheet.chooseFolder()
                        }
                        FormButton {
                            objectName: "forgetFolder"
                            visible: vm.showForget
                            enabled: vm.canForget
                            text: qsTr("Back to the app's folder")
                            onClicked: vm.forget()
                        }
                    }

                    FormSection {
                        header: qsTr("Downloads")
                        footer: vm.downloadsFooter
                        ItemDelegate {
                            id: qualityRow
                            objectName: "qualityRow"
                            Layout.fillWidth: true
                            implicitHeight: 40
                            Accessible.name: qsTr("Quality, %1").arg(vm.quality)
                            Accessible.onPressAction: clicked()
                            Accessible.ignored: !visible
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()
                            onClicked: pages.push(qualityPage)
                            background: Rectangle {
                                radius: 10
                                color: qualityRow.hovered ? Theme.surfaceStrong : "transparent"
                                border.width: qualityRow.visualFocus ? 2 : 0
                                border.color: Theme.brand
                            }
                            contentItem: RowLayout {
                                spacing: 8
                                TextLabel { text: qsTr("Quality"); color: Theme.ink; leftPadding: 4 }
                                TextLabel {
                                    text: vm.quality
                                    color: Theme.inkDim
                                    horizontalAlignment: Text.AlignRight
                                    Layout.fillWidth: true
                                }
                                Icon { name: "chevron-right"; size: 16; color: Theme.inkFaint }
                            }
                        }
                        ValueRow { objectName: "inQueue"; label: qsTr("In the queue"); value: vm.inQueue }
                        ValueRow { objectName: "onDisk"; label: qsTr("On disk"); value: vm.onDisk }
                    }

                    FormSection {
                        header: qsTr("Library")
                        TextLabel {
                            objectName: "noFolder"
                            visible: !vm.hasScan
                            text: qsTr("No folder yet.")
                            color: Theme.inkDim
                            Layout.margins: 12
                        }
                        ValueRow { objectName: "lessons"; visible: vm.hasScan; label: qsTr("Lessons"); value: vm.lessons }
                        ValueRow { objectName: "courses"; visible: vm.hasScan; label: qsTr("Courses"); value: vm.courses }
                        ValueRow { objectName: "size"; visible: vm.hasScan; label: qsTr("Size"); value: vm.size }
                        ValueRow { objectName: "catalogue"; visible: vm.hasScan; label: qsTr("Catalogue"); value: vm.catalogue }
                        FormButton {
                            objectName: "rescan"
                            visible: vm.hasScan
                            text: qsTr("Rescan")
                            onClicked: vm.rescan()
                        }
                    }

                    FormSection {
                        header: qsTr("About")
                        ValueRow { objectName: "version"; label: qsTr("Version"); value: vm.version }
                        TextLabel {
                            text: vm.about
                            color: Theme.inkDim
                            font.pixelSize: Theme.small
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.margins: 12
                        }
                    }
                    // What helps when something goes wrong, folded away until asked for.
                    ItemDelegate {
                        id: troubleToggle
                        objectName: "troubleshooting"
                        Layout.fillWidth: true
                        implicitHeight: 40
                        text: qsTr("Troubleshooting")
                        Accessible.name: text
                        Accessible.description: sheet.troubleshooting ? qsTr("Shown") : qsTr("Folded")
                        Accessible.onPressAction: clicked()
                        Accessible.ignored: !visible
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: sheet.troubleshooting = !sheet.troubleshooting
                        background: Rectangle {
                            radius: 10
                            color: troubleToggle.hovered ? Theme.surfaceStrong : "transparent"
                            border.width: troubleToggle.visualFocus ? 2 : 0
                            border.color: Theme.brand
                        }
                        contentItem: RowLayout {
                            spacing: 8
                            Icon {
                                name: "chevron-right"
                                size: 16
                                color: Theme.inkDim
                                rotation: sheet.troubleshooting ? 90 : 0
                            }
                            TextLabel {
                                text: troubleToggle.text
                                color: Theme.ink
                                font.weight: Font.DemiBold
                                Layout.fillWidth: true
                            }
                        }
                    }
                    ColumnLayout {
                        visible: sheet.troubleshooting
                        Layout.fillWidth: true
                        spacing: 8
                        TextLabel {
                            text: qsTr("The journal of the background queue and the download card's checks. Copy logs puts them, with the library's figures, on the clipboard for a bug report.")
                            color: Theme.inkDim
                            font.pixelSize: Theme.small
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.leftMargin: 4
                        }
                        PillButton {
                            objectName: "settings.copyLogs"
                            text: qsTr("Copy logs")
                            prominent: false
                            implicitHeight: 32
                            iconName: "copy"
                            onClicked: vm.copyLogs()
                        }
                    }
                    FormSection {
                        visible: sheet.troubleshooting
                        header: qsTr("Background queue")
                        footer: vm.journalFooter
                        TextLabel {
                            objectName: "journalEmpty"
                            visible: vm.journal.length === 0
                            text: qsTr("Nothing recorded yet.")
                            color: Theme.inkDim
                            font.pixelSize: Theme.small
                            Layout.margins: 12
                        }
                        Repeater {
                            objectName: "journalLines"
                            model: vm.journal
                            delegate: Label {
                                required property string modelData
                                objectName: "journalLine"
                                text: modelData
                                color: Theme.inkDim
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: Theme.small - 1
                                wrapMode: Text.WrapAnywhere
                                Layout.fillWidth: true
                                Layout.leftMargin: 12
                                Layout.rightMargin: 12
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.margins: 6
                            Item { Layout.fillWidth: true }
                            PillButton {
                                objectName: "refreshJournal"
                                text: qsTr("Refresh")
                                prominent: false
                                implicitHeight: 30
                                onClicked: vm.refreshJournal()
                            }
                            PillButton {
                                objectName: "clearJournal"
                                text: qsTr("Clear")
                                prominent: false
                                tint: Theme.danger
                                implicitHeight: 30
                                onClicked: vm.clearJournal()
                            }
                        }
                    }

                    FormSection {
                        visible: sheet.troubleshooting
                        header: qsTr("Download card")
                        footer: vm.cardFooter
                        TextLabel {
                            objectName: "cardVerdict"
                            visible: text.length > 0
                            text: vm.verdict
                            color: Theme.ink
                            font.pixelSize: Theme.footnote
                            font.weight: Font.DemiBold
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                            Layout.margins: 12
                            Layout.bottomMargin: 2
                        }
                        Repeater {
                            model: vm.facts
                            delegate: Label {
                                required property string modelData
                                text: modelData
                                color: Theme.inkDim
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: Theme.small - 1
                                wrapMode: Text.WrapAnywhere
                                Layout.fillWidth: true
                                Layout.leftMargin: 12
                                Layout.rightMargin: 12
                            }
                        }
                        FormButton {
                            objectName: "startCard"
                            text: qsTr("Start the card now")
                            onClicked: vm.startCardNow()
                        }
                    }

                    Item { implicitHeight: 12 }
                }
            }
        }
    }

    Component {
        id: qualityPage
        QualityOrderView {
            model: vm
            onBack: pages.pop()
        }
    }

    // The confirmation of "Copy logs", until the sheet closes.
    Rectangle {
        objectName: "settings.copyLogs.confirmation"
        parent: sheet.contentItem
        visible: vm.copied.length > 0 && pages.depth === 1
        z: 5
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        y: 56 + 6
        width: copiedLabel.implicitWidth + 24
        height: copiedLabel.implicitHeight + 12
        radius: height / 2
        // Opaque: the form scrolls under it.
        color: Qt.tint(Theme.sheet, Theme.surfaceStrong)
        border.color: Theme.line
        Accessible.role: Accessible.AlertMessage
        Accessible.name: vm.copied
        TextLabel {
            id: copiedLabel
            anchors.centerIn: parent
            text: vm.copied
            color: Theme.ink
            font.pixelSize: Theme.small
            font.weight: Font.Medium
        }
    }
}
