import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable type property

// "topic-performance-detail-page" (a CourseTopicPerformance): one topic's overview, what it
// means, retaking the missed questions and clearing the topic's history.
PlatformLayout {
    id: page
    objectName: "topicPerformanceDetailPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: detail
    readonly property var insight: PerformanceFormat.topicInsight(detail.attempts, detail.correct, detail.questions)
    readonly property color bandColor: PerformanceFormat.bandColor(insight.band, Theme.dark)

    title: detail.title
    subtitle: detail.topicTitle
    maxWidth: 760

    TopicPerformanceDetailController {
        id: detail
        objectName: "topicDetailController"
        argument: page.routeArgument
    }

    Flickable {
        id: scroller
        objectName: "detailScroller"
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        contentWidth: width
        contentHeight: content.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: scroller.width
            spacing: 16

            PerformanceSummary {
                objectName: "topicSummary"
                width: parent.width
                title: detail.topicTitle + " overview"
                subtitle: "Your score measures accuracy. Coverage shows how much of this topic you have attempted."
                attempts: detail.attempts
                correct: detail.correct
                questions: detail.questions
            }

            Panel {
                objectName: "insightPanel"
                Accessible.role: Accessible.Grouping
                Accessible.name: page.insight.spoken
                PanelHeading { text: "What this means" }
                Row {
                    spacing: 10
                    MaterialIcon { name: page.insight.icon; color: page.bandColor; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        objectName: "insightStatus"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.insight.statusText
                        textFormat: Text.PlainText
                        color: page.bandColor
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
                Label {
                    objectName: "insightAdvice"
                    width: parent.width
                    text: page.insight.advice
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    InsightMetric {
                        objectName: "missedMetric"
                        iconName: "close"
                        tint: PerformanceFormat.roleColor("danger", Theme.dark)
                        value: String(page.insight.missed)
                        label: "Missed"
                    }
                    InsightMetric {
                        objectName: "correctMetric"
                        iconName: "check"
                        tint: PerformanceFormat.roleColor("success", Theme.dark)
                        value: String(page.insight.correct)
                        label: "Correct"
                    }
                    InsightMetric {
                        objectName: "notAttemptedMetric"
                        iconName: "pending"
                        tint: PerformanceFormat.roleColor("info", Theme.dark)
                        value: String(page.insight.notAttempted)
                        label: "Not attempted"
                    }
                }
            }

            Panel {
                objectName: "nextActionsPanel"
                PanelHeading { text: "Next actions" }
                Label {
                    objectName: "nextActionsText"
                    width: parent.width
                    text: page.insight.nextActionsText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
                Flow {
                    width: parent.width
                    spacing: 12
                    // The retake of the missed questions: a spinner and no presses while the wrong
                    // answers load.
                    BrandElevatedButton {
                        objectName: "retakeButton"
                        width: Math.max(220, implicitWidth)
                        variant: "accent"
                        label: "Retake missed questions"
                        iconName: "replay"
                        isLoading: detail.retaking
                        onClicked: detail.retake()
                    }
                    OutlinedActionButton {
                        objectName: "backToStudyButton"
                        label: "Back to study"
                        iconName: "menu_book"
                        onClicked: if (Router.canPop()) Router.pop()
                    }
                }
            }

            Panel {
                objectName: "historyPanel"
                Row {
                    spacing: 10
                    MaterialIcon { name: "history"; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
                    PanelHeading { text: "Performance history"; anchors.verticalCenter: parent.verticalCenter }
                }
                Label {
                    width: parent.width
                    text: "Clearing history permanently removes recorded attempts for this topic."
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
                Button {
                    objectName: "clearTopicHistoryButton"
                    flat: true
                    enabled: !detail.clearing
                    Accessible.name: "Clear history"
                    contentItem: Row {
                        spacing: 8
                        MaterialIcon { name: "delete"; color: Theme.error; size: 20; anchors.verticalCenter: parent.verticalCenter }
                        Label { text: "Clear history"; color: Theme.error; anchors.verticalCenter: parent.verticalCenter }
                    }
                    onClicked: detail.confirmClearHistory()
                }
            }
        }
    }

    component Panel: Rectangle {
        default property alias items: panelColumn.data
        width: parent ? parent.width : 0
        implicitHeight: panelColumn.implicitHeight + 40
        radius: 16
        color: Theme.cardColor
        border.width: 1
        border.color: Theme.cardBorder
        Column {
            id: panelColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
        }
    }

    component PanelHeading: Label {
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: Theme.onSurface
    }

    component InsightMetric: Row {
        property string iconName
        property color tint
        property string value
        property string label
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: label + " " + value
        MaterialIcon { name: parent.iconName; color: parent.tint; anchors.verticalCenter: parent.verticalCenter }
        Column {
            Label { objectName: "insightValue"; text: parent.parent.value; textFormat: Text.PlainText; font.pixelSize: 18; font.weight: Font.Bold; color: Theme.onSurface }
            Label { text: parent.parent.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurfaceVariant }
        }
    }
}
