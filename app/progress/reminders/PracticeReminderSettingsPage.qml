import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// "/practice-reminder-settings": the learner's weekly practice times, a row per weekday and one
// for all days, edited on the page and kept with "Save reminder schedule". Back asks before it
// drops unsaved edits.
PlatformLayout {
    id: page
    objectName: "practiceReminderSettingsPage"

    property string routeName
    property string pageName
    readonly property alias controller: settings

    title: "Reminders"
    subtitle: settings.subtitle
    maxWidth: 820
    backHandler: function() { settings.requestClose() }

    PracticeReminderSettingsController {
        id: settings
        objectName: "practiceReminderSettingsController"
        onCloseRequested: Router.pop()
    }

    BusyIndicator {
        objectName: "remindersLoading"
        anchors.centerIn: parent
        visible: settings.loading
        running: visible
        Material.accent: Theme.primary500
    }

    // A failed read shows the shared "could not load" message.
    AsyncStateMessage {
        objectName: "remindersError"
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: !settings.loading && settings.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        actionLabel: "Try again"
        action: function() { settings.retry() }
    }

    Flickable {
        id: scroller
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        visible: !settings.loading && settings.errorText.length === 0
        contentWidth: width
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: SideScrollBar { scrolled: scroller }

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 12

            Label {
                objectName: "remindersSummary"
                Layout.fillWidth: true
                text: settings.summary
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }

            Repeater {
                model: settings.rows
                delegate: Rectangle {
                    id: row
                    required property string key
                    required property string label
                    required property string word
                    required property var times
                    required property bool empty
                    required property string addTooltip
                    objectName: "reminderRow" + key
                    Layout.fillWidth: true
                    implicitHeight: rowLayout.implicitHeight + 24
                    radius: 14
                    color: Theme.dark ? "#262A2E" : "#FFFFFF"
                    border.width: 1
                    border.color: Theme.outlineVariant

                    RowLayout {
                        id: rowLayout
                        x: 14
                        y: 12
                        width: parent.width - 28
                        spacing: 12
                        MaterialIcon {
                            objectName: "reminderBell"
                            name: row.empty ? "notifications_off" : "notifications_active"
                            color: row.empty ? Theme.outline : Theme.primary500
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Label {
                            objectName: "reminderRowLabel"
                            text: row.label
                            textFormat: Text.PlainText
                            color: Theme.onSurface
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            Layout.preferredWidth: 100
                            Layout.alignment: Qt.AlignVCenter
                        }
                        Flow {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 8
                            Repeater {
                                model: row.times
                                delegate: Rectangle {
                                    id: pill
                                    required property string modelData
                                    required property int index
                                    objectName: "reminderPill"
                                    radius: height / 2
                                    color: Theme.primary500
                                    implicitWidth: pillRow.implicitWidth + 20
                                    implicitHeight: 34
                                    RowLayout {
                                        id: pillRow
                                        anchors.centerIn: parent
                                        spacing: 4
                                        Label {
                                            objectName: "reminderPillTime"
                                            text: pill.modelData
                                            textFormat: Text.PlainText
                                            color: "white"
                                            font.weight: Font.DemiBold
                                        }
                                        ToolButton {
                                            objectName: "reminderPillRemove"
                                            implicitWidth: 26
                                            implicitHeight: 26
                                            padding: 0
                                            hoverEnabled: true
                                            ToolTip.visible: hovered
                                            ToolTip.text: "Remove " + pill.modelData + " reminder"
                                            Accessible.name: "Remove " + pill.modelData + " reminder"
                                            contentItem: MaterialIcon { name: "close"; size: 16; color: "white" }
                                            onClicked: settings.removeReminder(row.key, pill.index) // qmllint disable unqualified
                                        }
                                    }
                                }
                            }
                        }
                        ToolButton {
                            objectName: "reminderAdd"
                            hoverEnabled: true
                            ToolTip.visible: hovered
                            ToolTip.text: row.addTooltip
                            Accessible.name: row.addTooltip
                            Layout.alignment: Qt.AlignVCenter
                            contentItem: MaterialIcon { name: "add_alarm"; color: Theme.primary500 }
                            onClicked: settings.addReminder(row.key) // qmllint disable unqualified
                        }
                    }
                }
            }

            BrandElevatedButton {
                objectName: "saveRemindersButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 50
                label: "Save reminder schedule"
                iconName: "save"
                isLoading: settings.saving
                onClicked: settings.save()
            }
        }
    }
}
