import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The Profile tab's details panel: one row per detail of the learner (icon, label, value) and the
// chips of the selected subjects.
Rectangle {
    id: panel
    required property UserProfileTabController controller
    objectName: "profileDetailsPanel"
    height: panelColumn.implicitHeight + 40
    radius: 20
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: panelColumn
        x: 20
        y: 20
        width: panel.width - 40
        spacing: 0

        RowLayout {
            Layout.bottomMargin: 12
            spacing: 8
            MaterialIcon {
                name: "badge"
                color: App.partner.primary500
            }
            Label {
                text: "Profile Details"
                font.bold: true
                font.pixelSize: 18
                color: Theme.onSurface
            }
        }

        Repeater {
            objectName: "profileDetailRows"
            model: panel.controller.details
            delegate: ColumnLayout {
                id: detailRow
                required property int index
                required property string icon
                required property string label
                required property string value
                required property bool isLast
                objectName: "profileDetail_" + label
                Layout.fillWidth: true
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 10
                    Layout.bottomMargin: 10
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 38
                        Layout.preferredHeight: 38
                        radius: 10
                        color: Qt.rgba(App.partner.primary500.r, App.partner.primary500.g, App.partner.primary500.b, 0.12)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: detailRow.icon
                            size: 20
                            color: App.partner.primary500
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            textFormat: Text.PlainText
                            text: detailRow.label
                            font.pixelSize: 12
                            color: "#9E9E9E"
                        }
                        Label {
                            objectName: "detailValue"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: detailRow.value
                            font.bold: true
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                        }
                    }
                }
                Rectangle {
                    visible: !detailRow.isLast
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: Theme.outlineVariant
                }
            }
        }

        Label {
            objectName: "selectedSubjectsHeading"
            visible: panel.controller.subjects.count > 0
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Selected Subjects"
            font.bold: true
            font.pixelSize: 13
            color: Theme.onSurface
        }
        Flow {
            objectName: "subjectChips"
            visible: panel.controller.subjects.count > 0
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: panel.controller.subjects
                delegate: Rectangle {
                    id: chip
                    required property string subjectId
                    required property string name
                    required property string icon
                    objectName: "subjectChip_" + subjectId
                    width: chipRow.implicitWidth + 20
                    height: chipRow.implicitHeight + 12
                    radius: height / 2
                    color: App.partner.primary50
                    border.width: 1
                    border.color: App.partner.primary100
                    RowLayout {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        MaterialIcon {
                            name: chip.icon
                            size: 16
                            color: App.partner.primary500
                        }
                        Label {
                            textFormat: Text.PlainText
                            text: chip.name
                            color: "#212121"
                        }
                    }
                }
            }
        }
    }
}
