import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OrvelleLocal.Screens

// While lessons are repackaged for sharing: what, how far, and Stop.
Rectangle {
    id: banner
    property LessonExport exporter
    visible: exporter !== null && exporter.working
    implicitHeight: 64
    height: visible ? implicitHeight : 0
    color: Theme.sheet
    Rectangle { anchors.top: parent.top; width: parent.width; height: 1; color: Theme.line }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        Icon { name: "share"; size: 20; color: Theme.brand }
        ColumnLayout {
            spacing: 4
            Layout.fillWidth: true
            TextLabel {
                text: banner.exporter ? banner.exporter.workTitle : ""
                color: Theme.ink
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            TextLabel {
                text: banner.exporter ? banner.exporter.workStage : ""
                color: Theme.inkDim
                font.pixelSize: Theme.small
            }
            ProgressBar {
                Accessible.ignored: !visible
                value: banner.exporter ? banner.exporter.workFraction : 0
                Layout.fillWidth: true
                Accessible.name: qsTr("Export progress")
            }
        }
        PillButton {
            text: qsTr("Stop")
            prominent: false
            implicitHeight: 32
            onClicked: banner.exporter.stop()
        }
    }
}
