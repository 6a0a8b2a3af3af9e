import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles by name.
// qmllint disable unqualified property

// The month calendar of the streak page: the month's title with the previous and next month
// buttons, the weekday initials and one circle per day.
Rectangle {
    id: card
    required property StreakPageController controller
    objectName: "calendarCard"
    height: calendarColumn.implicitHeight + 32
    radius: 16
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.cardBorder
    Column {
        id: calendarColumn
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10
        RowLayout {
            width: parent.width
            Label {
                objectName: "monthTitle"
                Layout.fillWidth: true
                text: card.controller.monthTitle
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            ToolButton {
                objectName: "previousMonthButton"
                Accessible.name: "Previous month"
                ToolTip.visible: hovered
                ToolTip.text: "Previous month"
                hoverEnabled: true
                contentItem: MaterialIcon { name: "chevron_left"; color: Theme.onSurface }
                onClicked: card.controller.changeMonth(-1)
            }
            ToolButton {
                objectName: "nextMonthButton"
                Accessible.name: "Next month"
                ToolTip.visible: hovered
                ToolTip.text: "Next month"
                hoverEnabled: true
                enabled: card.controller.canGoNext
                contentItem: MaterialIcon { name: "chevron_right"; color: Theme.onSurface; opacity: parent.enabled ? 1 : 0.35 }
                onClicked: card.controller.changeMonth(1)
            }
        }
        Grid {
            width: parent.width
            columns: 7
            Repeater {
                model: ["M", "T", "W", "T", "F", "S", "S"]
                delegate: Label {
                    width: calendarColumn.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                    font.weight: Font.DemiBold
                }
            }
        }
        Grid {
            objectName: "monthGrid"
            width: parent.width
            columns: 7
            rowSpacing: 6
            Repeater {
                model: card.controller.month
                delegate: Item {
                    objectName: model.day > 0 ? "dayCell" : "emptyCell"
                    width: calendarColumn.width / 7
                    height: 40
                    Accessible.role: Accessible.StaticText
                    Accessible.name: model.spoken
                    StreakDayCircle {
                        anchors.centerIn: parent
                        visible: model.day > 0
                        day: model.day
                        dayState: model.dayState
                        isToday: model.isToday
                    }
                }
            }
        }
    }
}
