import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// "Subject Updates Available": the subjects whose installed version is below the one on offer.
// "Update Now" opens the package set-up page for the offered package; "Not Now" only closes.
Dialog {
    id: dialog
    objectName: "subjectUpdatesDialog"
    // Course codes, in list order.
    property var courseCodes: []

    title: UpdateOfferService.titleText
    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    padding: 20
    Material.background: Theme.dialogBackground
    Material.foreground: Theme.onSurface

    ScrollView {
        implicitWidth: column.implicitWidth
        implicitHeight: Math.min(column.implicitHeight, 360)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 8

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: UpdateOfferService.headingText
                font.pixelSize: 18
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Repeater {
                objectName: "subjectUpdatesRepeater"
                model: dialog.courseCodes
                delegate: Rectangle {
                    id: row
                    required property string modelData
                    objectName: "subjectUpdate_" + modelData
                    Layout.fillWidth: true
                    implicitHeight: 44
                    radius: 6
                    color: "transparent"
                    border.color: Theme.outlineVariant
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 10
                        MaterialIcon {
                            name: "arrow_forward"
                            size: 20
                            color: Theme.primary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    footer: Pane {
        background: null
        padding: 12
        RowLayout {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "subjectUpdatesNotNow"
                text: "Not Now"
                flat: true
                onClicked: dialog.reject()
            }
            Button {
                objectName: "subjectUpdatesUpdateNow"
                text: "Update Now"
                highlighted: true
                Material.background: Theme.primary
                Material.foreground: Theme.onPrimary
                onClicked: dialog.accept()
            }
        }
    }

    onAccepted: UpdateOfferService.updateNow()
}
