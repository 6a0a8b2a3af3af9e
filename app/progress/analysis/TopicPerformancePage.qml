import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified type

// The topics of one subject with a card each under the subject's overview; opened by a
// subject card with a TopicPerformancePageArgs (pageArgument). The menu clears the subject's
// answer history.
PlatformLayout {
    id: page
    objectName: "topicPerformancePage"

    property var routeArgument
    property var pageArgument: routeArgument
    readonly property alias controller: topics

    title: topics.title
    subtitle: "Understand your progress across topics"
    maxWidth: 960
    actions: menuAction
    floatingActionButton: readinessButton

    TopicPerformanceController {
        id: topics
        objectName: "topicPerformanceController"
        argument: page.pageArgument
    }
    StackView.onActivated: topics.pageShown()

    Component {
        id: menuAction
        ToolButton {
            id: menuButton
            objectName: "performanceMenuButton"
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "More performance actions"
            Accessible.name: "More performance actions"
            contentItem: MaterialIcon { name: "more_vert"; color: Theme.appBarForeground }
            onClicked: actionsMenu.open()

            Menu {
                id: actionsMenu
                objectName: "performanceMenu"
                y: menuButton.height
                MenuItem {
                    objectName: "clearHistoryItem"
                    text: "Clear history"
                    contentItem: Row {
                        spacing: 12
                        MaterialIcon { name: "delete"; color: Theme.error; size: 20; anchors.verticalCenter: parent.verticalCenter }
                        Label { text: "Clear history"; color: Theme.error; anchors.verticalCenter: parent.verticalCenter }
                    }
                    onTriggered: topics.confirmClearHistory()
                }
            }
        }
    }

    Component {
        id: readinessButton
        ExtendedFab {
            objectName: "subjectReadinessButton"
            iconName: "insights"
            label: "Subject readiness"
            tip: "View " + topics.courseCode + " readiness"
            onClicked: topics.openReadiness()
        }
    }

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        AsyncStateMessage {
            objectName: "topicsError"
            anchors.fill: parent
            visible: !topics.loading && topics.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: "Unable to analyze topics"
            message: topics.errorText
            actionLabel: "Try again"
            action: function() { topics.retry() }
        }
        AsyncStateMessage {
            objectName: "topicsLoading"
            anchors.fill: parent
            visible: topics.loading
            type: AsyncStateMessage.Type.Loading
            title: "Evaluating " + topics.courseCode + " topic performance"
        }
        AsyncStateMessage {
            objectName: "topicsEmpty"
            anchors.fill: parent
            visible: !topics.loading && topics.errorText.length === 0 && topics.empty
            type: AsyncStateMessage.Type.Empty
            title: "No topics available"
            message: "Topic performance will appear when topics are available for this subject."
        }

        PerformanceCardGridView {
            id: scroller
            objectName: "topicGrid"
            anchors.fill: parent
            visible: !topics.loading && topics.errorText.length === 0 && !topics.empty
            model: topics.topics
            cardName: "topicCard"
            onOpened: function(row) { topics.openTopic(row) }
            header: Column {
                width: scroller.width
                spacing: 16
                bottomPadding: 16

                PerformanceSummary {
                    objectName: "subjectSummary"
                    width: parent.width
                    title: topics.courseCode + " overview"
                    subtitle: "Compare your score and coverage, then open a topic for more detail."
                    attempts: topics.attempts
                    correct: topics.correct
                    questions: topics.questions
                }
                Column {
                    width: parent.width
                    spacing: 2
                    Label {
                        text: "Topic breakdown"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "topicCount"
                        text: topics.topicCountText
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
