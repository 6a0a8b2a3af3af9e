import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// "Subject Updates Available": the subjects whose installed version is below the one on offer.
// Opened through DialogService; "Update Now" closes it with true (the opener then opens the
// package set-up page), "Not Now" with false.
MessageDialog {
    id: dialog
    objectName: "subjectUpdatesDialog"
    // Course codes, in list order.
    property var courseCodes: []

    title: UpdateOfferService.titleText
    message: ""
    continueLabel: "Update Now"
    cancelLabel: "Not Now"
    alwaysCancellable: true

    // The content is made by the message dialog's loader, in this file's context.
    content: Component {
        ColumnLayout {
            spacing: 8

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                text: UpdateOfferService.headingText
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Repeater {
                objectName: "subjectUpdatesRepeater"
                model: dialog.courseCodes // qmllint disable unqualified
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
                            textFormat: Text.PlainText
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
