import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified property

// "/streak": the learner's current and best runs of study days, this week, any month, and the
// days per kind of activity. Pulling the body down loads again.
PlatformLayout {
    id: page
    objectName: "streakPage"

    property string routeName
    property string pageName
    readonly property alias controller: streak
    readonly property color activeColor: Theme.primary500
    readonly property color missedColor: Qt.rgba(Theme.errorContainer.r, Theme.errorContainer.g, Theme.errorContainer.b, 0.55)

    title: "Your streak"
    subtitle: "Build a steady study habit"

    StreakPageController {
        id: streak
        objectName: "streakController"
    }

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        BusyIndicator {
            objectName: "streakLoading"
            anchors.centerIn: parent
            visible: streak.loading
            running: visible
            Material.accent: Theme.primary500
        }

        Column {
            objectName: "streakError"
            anchors.centerIn: parent
            width: Math.min(parent.width, 420)
            visible: !streak.loading && streak.errorText.length > 0
            spacing: 12
            MaterialIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "cloud_off"; size: 48; color: Theme.onSurfaceVariant }
            Label {
                objectName: "streakErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: streak.errorText
                textFormat: Text.PlainText
                color: Theme.onSurface
            }
            BrandElevatedButton {
                objectName: "streakRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                label: "Try again"
                iconName: "refresh"
                onClicked: streak.retry()
            }
        }

        Flickable {
            id: scroller
            objectName: "streakScroller"
            anchors.fill: parent
            visible: !streak.loading && streak.errorText.length === 0
            contentWidth: width
            contentHeight: content.implicitHeight + 16
            clip: true
            // Pulled down past the top and let go: load again.
            boundsBehavior: Flickable.DragOverBounds
            onDragEnded: if (contentY < -72) streak.retry()
            ScrollBar.vertical: SideScrollBar { scrolled: scroller }

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                y: -32
                visible: scroller.contentY < -8
                text: scroller.contentY < -72 ? "Release to refresh" : "Pull to refresh"
                color: Theme.onSurfaceVariant
            }

            Column {
                id: content
                width: scroller.width
                spacing: 16

                // The current run on the brand's gradient.
                Rectangle {
                    objectName: "heroCard"
                    width: parent.width
                    height: heroRow.implicitHeight + 40
                    radius: 20
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.primary500 }
                        GradientStop { position: 1; color: Theme.primary900 }
                    }
                    RowLayout {
                        id: heroRow
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 16
                        MaterialIcon { name: "local_fire_department"; size: 48; color: "#FFB74D" }
                        Column {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                objectName: "currentStreakText"
                                text: streak.currentStreakText
                                textFormat: Text.PlainText
                                font.pixelSize: 30
                                font.weight: Font.Bold
                                color: "white"
                            }
                            Label { text: "Current streak"; color: "white"; opacity: 0.85 }
                            Label {
                                objectName: "todayText"
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: streak.todayText
                                textFormat: Text.PlainText
                                color: "white"
                            }
                        }
                    }
                }

                RowLayout {
                    width: parent.width
                    spacing: 12
                    StreakStatCard { objectName: "bestStreakCard"; iconName: "emoji_events"; value: String(streak.bestStreak); label: "Best streak" }
                    StreakStatCard { objectName: "activeMonthCard"; iconName: "calendar_month"; value: String(streak.activeThisMonth); label: "Active this month" }
                    StreakStatCard { objectName: "consistencyCard"; iconName: "insights"; value: streak.consistencyText; label: "Consistency" }
                }

                StreakHeading { text: "This week" }
                Row {
                    objectName: "weekStrip"
                    width: parent.width
                    Repeater {
                        model: streak.week
                        delegate: Column {
                            objectName: "dayBadge"
                            width: parent.width / 7
                            spacing: 6
                            Accessible.role: Accessible.StaticText
                            Accessible.name: model.spoken
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: model.letter
                                textFormat: Text.PlainText
                                color: Theme.onSurfaceVariant
                            }
                            StreakDayCircle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                day: model.day
                                dayState: model.dayState
                                isToday: model.isToday
                                weekStyle: true
                            }
                        }
                    }
                }

                // The month calendar.
                StreakCalendarCard {
                    width: Math.min(parent.width, 620)
                    controller: streak
                }

                // The legend.
                Rectangle {
                    objectName: "legendCard"
                    width: Math.min(parent.width, 620)
                    height: legendRow.implicitHeight + 24
                    radius: 14
                    color: Theme.cardColor
                    border.width: 1
                    border.color: Theme.cardBorder
                    Flow {
                        id: legendRow
                        x: 16
                        y: 12
                        width: parent.width - 32
                        spacing: 20
                        StreakLegendDot { tint: page.activeColor; label: "Active day" }
                        StreakLegendDot { tint: page.missedColor; label: "No activity" }
                        StreakLegendDot { tint: PerformanceFormat.surfaceHighest(Theme.dark); label: "Upcoming" }
                    }
                }

                StreakHeading { text: "Your activity" }
                Rectangle {
                    objectName: "activityCard"
                    width: parent.width
                    height: activityColumn.implicitHeight + 32
                    radius: 16
                    color: Theme.cardColor
                    border.width: 1
                    border.color: Theme.cardBorder
                    Column {
                        id: activityColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 10
                        Row {
                            spacing: 8
                            MaterialIcon { name: "history"; color: Theme.primary500; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                objectName: "totalActiveText"
                                text: streak.totalActiveText
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                color: Theme.onSurface
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                        Label {
                            objectName: "noActivityText"
                            visible: !streak.hasDays
                            text: "Your completed activities will appear here."
                            color: Theme.onSurfaceVariant
                        }
                        Repeater {
                            model: streak.activities
                            delegate: RowLayout {
                                objectName: "activityLine"
                                width: activityColumn.width
                                spacing: 10
                                MaterialIcon { name: model.icon; color: Theme.primary500 }
                                Label { Layout.fillWidth: true; text: model.label; textFormat: Text.PlainText; color: Theme.onSurface }
                                Label { objectName: "activityCount"; text: String(model.count); textFormat: Text.PlainText; font.weight: Font.Bold; color: Theme.onSurface }
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "howStreaksWork"
                    width: parent.width
                    height: howColumn.implicitHeight + 32
                    radius: 16
                    color: Theme.cardColor
                    border.width: 1
                    border.color: Theme.cardBorder
                    Column {
                        id: howColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        spacing: 8
                        Row {
                            spacing: 8
                            MaterialIcon { name: "lightbulb"; color: "#F59E0B"; anchors.verticalCenter: parent.verticalCenter }
                            Label { text: "How streaks work"; font.pixelSize: 16; font.weight: Font.DemiBold; color: Theme.onSurface; anchors.verticalCenter: parent.verticalCenter }
                        }
                        Label {
                            width: parent.width
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                            text: "A day is marked active when you complete a supported study activity: exam practice, flash cards, study notes, or a novel summary."
                        }
                        Label {
                            width: parent.width
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                            text: "Study on consecutive days to grow your current streak. Missing a day starts a fresh streak the next time you study — your past progress always remains in the calendar."
                        }
                    }
                }
            }
        }
    }
}
