import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// While an import runs: a dark veil over the page body that takes every tap, with a card showing
// the import's progress.
Rectangle {
    id: overlay
    objectName: "contentProcessingOverlay"
    property ContentLoaderController loader: null
    readonly property int percent: overlay.loader ? Math.round(overlay.loader.progress) : 0

    visible: overlay.loader !== null && overlay.loader.loading
    color: Qt.rgba(0, 0, 0, 0.58)
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Importing content. " + overlay.percent + " percent"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: 320
        implicitHeight: column.implicitHeight + 40
        radius: 20
        color: Theme.cardColor

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 20
            spacing: 10
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "folder_zip"
                size: 40
                color: Theme.primary500
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Importing your subjects"
                font.pixelSize: 18
                font.weight: Font.Bold
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Please keep this page open while the content is prepared."
                color: Theme.onSurfaceVariant
            }
            ProgressBar {
                Layout.fillWidth: true
                from: 0
                to: 1
                value: overlay.loader ? overlay.loader.progress / 100 : 0
            }
            Label {
                objectName: "importPercentText"
                Layout.alignment: Qt.AlignHCenter
                text: overlay.percent + "% complete"
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
        }
    }
}
