pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam
import BrightPath.Games

// Every question of a finished run, in order: status and points, the question, the learner's and
// the right answer, the time spent and the explanation.
GamePage {
    id: page
    objectName: "speedChallengeReviewScreen"
    property var routeArgument
    property var result: routeArgument
    readonly property var items: result ? SpeedChallenge.reviewItems(result) : []

    title: "Review Answers"
    maxWidth: 900
    scroller: body

    GameScrollColumn {
        id: body
        anchors.fill: parent
        spacing: 12

        Repeater {
            model: page.items
            delegate: Rectangle {
                id: card
                required property var modelData
                objectName: "reviewCard_" + modelData.position
                readonly property color tint: modelData.kind === "unanswered" ? Theme.semantic.warning
                                              : modelData.kind === "correct" ? Theme.semantic.success : Theme.semantic.danger
                readonly property bool beside: width >= 360 && Theme.textScale <= 1.4
                Layout.fillWidth: true
                implicitHeight: cardColumn.implicitHeight + 32
                radius: 16
                color: Qt.tint(Theme.semantic.surface, Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.14 : 0.06))
                border.width: 1
                border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.45)
                Accessible.role: Accessible.Grouping
                Accessible.name: "Question " + modelData.position + ", " + modelData.status

                ColumnLayout {
                    id: cardColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        MaterialIcon {
                            name: card.modelData.kind === "unanswered" ? "hourglass_empty"
                                  : card.modelData.kind === "correct" ? "check_circle" : "cancel"
                            color: card.tint
                        }
                        Label {
                            objectName: "reviewHeading"
                            text: "Question " + card.modelData.position
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "reviewStatus"
                            Layout.fillWidth: true
                            text: card.modelData.status
                            textFormat: Text.PlainText
                            font.bold: true
                            color: card.tint
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "reviewPoints"
                            text: card.modelData.points + " pts"
                            textFormat: Text.PlainText
                            font.bold: true
                            color: card.tint
                        }
                    }
                    DisplayQuestionHtml {
                        objectName: "reviewQuestion"
                        Layout.fillWidth: true
                        html: card.modelData.questionHtml
                        imageRule: QuestionImageRule { examContentId: card.modelData.examContentId; courseSessionId: card.modelData.paperId }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.outlineVariant }
                    SpeedReviewLine {
                        objectName: "lineYourAnswer"; Layout.fillWidth: true; beside: card.beside
                        label: "Your answer"; value: card.modelData.yourAnswer
                    }
                    SpeedReviewLine {
                        objectName: "lineCorrectAnswer"; Layout.fillWidth: true; beside: card.beside
                        label: "Correct answer"; value: card.modelData.correctAnswer
                    }
                    SpeedReviewLine {
                        objectName: "lineTime"; Layout.fillWidth: true; beside: card.beside
                        label: "Time spent"; value: card.modelData.secondsTaken + "s"
                    }
                    Label {
                        Layout.topMargin: 4
                        text: "Explanation"
                        font.bold: true
                        color: Theme.onSurface
                    }
                    DisplayQuestionHtml {
                        objectName: "reviewExplanation"
                        Layout.fillWidth: true
                        visible: card.modelData.explanation.length > 0
                        html: card.modelData.explanation
                        imageRule: QuestionImageRule { examContentId: card.modelData.examContentId; courseSessionId: card.modelData.paperId }
                    }
                    Label {
                        objectName: "noExplanation"
                        Layout.fillWidth: true
                        visible: card.modelData.explanation.length === 0
                        text: "No explanation is available for this question yet."
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
