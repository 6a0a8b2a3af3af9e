pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// One objective question outside any exam, read-only: its subject and paper, the question, every
// option with the correct one marked, the key as stored and the explanation.
//     QuestionPreview { course: c; paper: p; question: q }  // Course, CourseSession, Question
ScrollView {
    id: root
    objectName: "questionPreview"

    property var course
    property var paper
    property var question
    // The exam content of the images when the course record carries none.
    property int fallbackExamContentId: 0

    readonly property alias previewState: preview
    readonly property color success: Theme.semantic.success.a > 0 ? Theme.semantic.success : Theme.primary

    contentWidth: availableWidth
    clip: true

    PreviewQuestionState {
        id: preview
        course: root.course
        paper: root.paper
        question: root.question
        fallbackExamContentId: root.fallbackExamContentId
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 12

        // Header: subject and paper, and the question's number.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 8
            MaterialIcon {
                name: "quiz"
                color: Theme.primary
            }
            Label {
                objectName: "previewHeader"
                Layout.fillWidth: true
                text: preview.headerText
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            Label {
                objectName: "previewNumber"
                text: preview.numberText
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
        }

        // The question.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: questionHtml.implicitHeight + 32
            radius: 12
            color: Theme.cardColor
            border.color: Theme.cardBorder
            DisplayQuestionHtml {
                id: questionHtml
                objectName: "previewQuestionHtml"
                x: 16
                y: 16
                width: parent.width - 32
                html: preview.questionHtml
                imageRule: preview.imageRule
            }
        }

        Label {
            Layout.topMargin: 4
            text: "Answer options"
            font.bold: true
            font.pixelSize: 16
            color: Theme.onSurface
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: preview.options
                delegate: Rectangle {
                    id: option
                    required property var modelData
                    readonly property bool correct: modelData.correct
                    objectName: "previewOption_" + modelData.letter
                    Layout.fillWidth: true
                    implicitHeight: optionLine.implicitHeight + 20
                    radius: 12
                    color: correct ? Qt.rgba(root.success.r, root.success.g, root.success.b, 0.08) : Theme.semantic.surface
                    border.width: correct ? 2 : 1
                    border.color: correct ? root.success : Theme.outlineVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.accessibleName

                    OptionRow {
                        id: optionLine
                        x: 10
                        y: 10
                        width: parent.width - 20
                        badgeSize: 32
                        letter: option.modelData.letter
                        html: option.modelData.html
                        imageRule: preview.imageRule
                        badgeColor: option.correct ? root.success : (Theme.dark ? "#3A3A3A" : "#E3E3E3")
                        letterColor: Theme.onSurface
                        badgeIcon: option.correct ? "check" : ""
                        badgeIconColor: Theme.semantic.surface
                    }
                }
            }
        }

        // The key as stored.
        Rectangle {
            objectName: "previewAnswerBox"
            Layout.fillWidth: true
            implicitHeight: answerRow.implicitHeight + 24
            radius: 12
            color: Qt.rgba(root.success.r, root.success.g, root.success.b, 0.1)
            border.width: 1
            border.color: root.success
            Accessible.role: Accessible.StaticText
            Accessible.name: preview.answerAccessibleName
            RowLayout {
                id: answerRow
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                MaterialIcon {
                    name: "check_circle"
                    color: root.success
                }
                Label {
                    objectName: "previewAnswerText"
                    Layout.fillWidth: true
                    text: preview.answerText
                    textFormat: Text.PlainText
                    font.bold: true
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }

        Label {
            Layout.topMargin: 4
            text: "Explanation"
            font.bold: true
            font.pixelSize: 16
            color: Theme.onSurface
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.bottomMargin: 24
            implicitHeight: (preview.hasExplanation ? explanationHtml.implicitHeight : noExplanation.implicitHeight) + 24
            radius: 12
            color: "transparent"
            border.color: Theme.outlineVariant
            DisplayQuestionHtml {
                id: explanationHtml
                objectName: "previewExplanationHtml"
                x: 12
                y: 12
                width: parent.width - 24
                visible: preview.hasExplanation
                html: preview.explanationHtml
                imageRule: preview.imageRule
            }
            Label {
                id: noExplanation
                objectName: "previewNoExplanation"
                x: 12
                y: 12
                width: parent.width - 24
                visible: !preview.hasExplanation
                text: "No explanation is available for this question."
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }
}
