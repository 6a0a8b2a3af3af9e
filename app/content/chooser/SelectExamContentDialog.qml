pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// "Select Exam Content": one row per exam content of the active package in the learner's order
// (badge letter, name, full name or subject count, chevron). A row closes the dialog with its
// exam content id; "Close" closes it with nothing chosen.
Dialog {
    id: dialog
    objectName: "selectExamContentDialog"
    property int dialogId: -1
    property string subtitle
    // [{ examContentId, badge, examName, detail }]
    property var rows: []

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    topPadding: 8
    width: Math.min(440, (parent ? parent.width : 480) - 40)
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    header: Column {
        padding: 24
        bottomPadding: 4
        spacing: 4
        Label {
            objectName: "dialogTitle"
            width: dialog.width - 48
            text: dialog.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 22
            color: Theme.onSurface
        }
        Label {
            objectName: "dialogSubtitle"
            width: dialog.width - 48
            visible: dialog.subtitle.length > 0
            text: dialog.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
    }

    ScrollView {
        anchors.fill: parent
        implicitHeight: Math.min(rowsColumn.implicitHeight, (dialog.parent ? dialog.parent.height : 600) * 0.6)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: rowsColumn
            width: parent ? parent.width : implicitWidth
            spacing: 8

            EmptyRecords {
                objectName: "noExamContent"
                visible: dialog.rows.length === 0
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                compact: true
                text: "No exam content available"
            }
            Repeater {
                model: dialog.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    objectName: "examContentRow_" + modelData.examContentId
                    Layout.fillWidth: true
                    implicitHeight: 64
                    radius: 12
                    color: mouse.pressed ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.12)
                                         : (Theme.dark ? "#303030" : "white")
                    border.width: 1
                    border.color: Theme.primary500
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.examName

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 8
                        spacing: 12
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 8
                            color: Theme.dark ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.3) : Qt.lighter(Theme.primary50, 0.95)
                            Label {
                                objectName: "examContentBadge"
                                anchors.centerIn: parent
                                text: row.modelData.badge
                                textFormat: Text.PlainText
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                color: Theme.dark ? "white" : Theme.primaryText
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.examName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.weight: Font.DemiBold
                                color: Theme.onSurface
                            }
                            Label {
                                objectName: "examContentDetail"
                                Layout.fillWidth: true
                                text: row.modelData.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                color: Theme.onSurfaceVariant
                            }
                        }
                        MaterialIcon {
                            name: "chevron_right"
                            color: Theme.primaryText
                        }
                    }
                    MouseArea {
                        id: mouse
                        objectName: "examContentRowArea"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: DialogService.close(dialog.dialogId, row.modelData.examContentId)
                    }
                }
            }
        }
    }

    footer: Item {
        implicitHeight: closeButton.implicitHeight + 24
        BrandOutlinedButton {
            id: closeButton
            objectName: "examContentClose"
            anchors.right: parent.right
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            label: "Close"
            onClicked: DialogService.close(dialog.dialogId, false)
        }
    }
}
