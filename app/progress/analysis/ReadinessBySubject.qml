import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The readiness of one subject from its tally (a map of attempts, correct, questions); opened by
// the topic performance page. Shows what it was given and never reloads.
PlatformLayout {
    id: page
    objectName: "readinessBySubjectPage"

    property var routeArgument
    property int attempts: routeArgument ? routeArgument.attempts : 0
    property int correct: routeArgument ? routeArgument.correct : 0
    property int questions: routeArgument ? routeArgument.questions : 0
    readonly property var step: ReadinessFormat.nextStep(attempts, correct, questions)

    title: "Readiness statistics"
    subtitle: "Understand this subject’s accuracy and practice coverage"
    maxWidth: 760

    Flickable {
        id: scroller
        objectName: "subjectReadinessScroller"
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
            spacing: 20

            ReadinessOverview {
                objectName: "subjectOverview"
                width: parent.width
                title: "Subject readiness"
                accuracy: ReadinessFormat.accuracy(page.attempts, page.correct, page.questions)
                coverage: ReadinessFormat.unclampedCoverage(page.attempts, page.correct, page.questions)
                attempts: page.attempts
            }

            Rectangle {
                objectName: "nextStepPanel"
                width: parent.width
                implicitHeight: stepColumn.implicitHeight + 40
                radius: 16
                color: Theme.cardColor
                border.width: 1
                border.color: Theme.cardBorder
                Column {
                    id: stepColumn
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 12
                    Label {
                        text: "What to do next"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 12
                        MaterialIcon { Layout.alignment: Qt.AlignTop; name: page.step.icon; color: Theme.primary500 }
                        Column {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                objectName: "nextStepTitle"
                                width: parent.width
                                text: page.step.title
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                color: Theme.onSurface
                                wrapMode: Text.Wrap
                            }
                            Label {
                                objectName: "nextStepAdvice"
                                width: parent.width
                                text: page.step.advice
                                textFormat: Text.PlainText
                                color: Theme.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            OutlinedActionButton {
                objectName: "backToPerformanceButton"
                label: "Back to performance"
                iconName: "arrow_back"
                onClicked: if (Router.canPop()) Router.pop()
            }
        }
    }
}
