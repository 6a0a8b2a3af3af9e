pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The answer of one theory question. While answering: a text area of up to ten visible lines,
// each change stored as typed; Tab and Shift+Tab move on from it instead of typing a tab. In review: the answer (or "No attempt"), the examiner's comment
// when there is one. In review and study: the suggested answer and its video lesson.
ColumnLayout {
    id: field
    objectName: "theoryAnswerField"

    property TheoryExamController controller
    property int index: 0
    property string attempt
    property bool answered: false
    property string comment
    property string answerHtml
    property string videoLink
    property int questionNo: 0
    property int courseSessionId: 0
    readonly property bool review: controller ? controller.review : false
    readonly property alias textArea: answerInput

    spacing: 10

    // Gives the keys to the answer box while answering.
    function takeKeys() {
        if (!field.review)
            answerInput.forceActiveFocus(Qt.OtherFocusReason)
    }

    // While answering.
    Label {
        visible: !field.review
        text: "Your answer"
        font.bold: true
        color: Theme.onSurface
    }
    ScrollView {
        id: answerScroll
        visible: !field.review
        Layout.fillWidth: true
        Layout.preferredHeight: answerMetrics.lineSpacing * 10 + answerInput.topPadding + answerInput.bottomPadding
        clip: true
        FontMetrics {
            id: answerMetrics
            font: answerInput.font
        }
        TextArea {
            id: answerInput
            objectName: "theoryAnswerInput_" + field.index
            text: field.attempt
            enabled: true
            wrapMode: TextEdit.Wrap
            // As large as the question's text (HtmlBlock); the hint stays small.
            font.pixelSize: 19
            leftPadding: 12
            rightPadding: 12
            topPadding: 10
            bottomPadding: 10
            color: Theme.onSurface
            selectByMouse: true
            Accessible.name: "Your answer"
            Accessible.description: hint.text
            Label {
                id: hint
                objectName: "theoryAnswerHint"
                x: answerInput.leftPadding
                y: answerInput.topPadding
                visible: answerInput.length === 0 && answerInput.preeditText.length === 0
                text: "Write your answer here"
                font.pixelSize: 14
                color: Theme.onSurfaceVariant
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.width: answerInput.activeFocus ? 2 : 1
                border.color: answerInput.activeFocus ? Theme.primary500 : Theme.outline
            }
            onTextChanged: if (field.controller && !field.review) field.controller.addProvidedAnswer(text, field.index)
            Keys.onTabPressed: {
                const next = answerInput.nextItemInFocusChain(true)
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onBacktabPressed: {
                const previous = answerInput.nextItemInFocusChain(false)
                if (previous)
                    previous.forceActiveFocus(Qt.BacktabFocusReason)
            }
            // An answer the server takes in one piece.
            TextLimit {
                field: answerInput
                maximumLength: 10000
            }
        }
    }

    // In review.
    Label {
        visible: field.review
        text: "Your answer"
        font.bold: true
        color: Theme.onSurface
    }
    Label {
        objectName: "theoryReviewAnswer_" + field.index
        visible: field.review
        Layout.fillWidth: true
        text: field.answered ? field.attempt : "No attempt"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.italic: !field.answered
        color: field.answered ? Theme.onSurface : Theme.onSurfaceVariant
    }
    Rectangle {
        visible: field.review && field.comment.length > 0
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.outlineVariant
    }
    Label {
        objectName: "examinerCommentHeading_" + field.index
        visible: field.review && field.comment.length > 0
        text: "Examiner's comment"
        font.bold: true
        color: Theme.onSurface
    }
    Label {
        objectName: "examinerComment_" + field.index
        visible: field.review && field.comment.length > 0
        Layout.fillWidth: true
        text: field.comment
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.onSurface
    }

    // In review and study.
    Rectangle {
        visible: field.controller !== null && field.controller.showsSuggestedAnswer
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.outlineVariant
    }
    Label {
        objectName: "suggestedAnswerHeading_" + field.index
        visible: field.controller !== null && field.controller.showsSuggestedAnswer
        text: "Suggested answer"
        font.bold: true
        color: Theme.onSurface
    }
    DisplayTheoryQuestionHtml {
        objectName: "suggestedAnswer_" + field.index
        Layout.fillWidth: true
        visible: field.controller !== null && field.controller.showsSuggestedAnswer && html.length > 0
        html: field.controller !== null && field.controller.showsSuggestedAnswer ? field.answerHtml : ""
        examContentId: field.controller ? field.controller.examContentId : 0
        courseSessionId: field.courseSessionId
    }
    Loader {
        active: field.controller !== null && field.controller.showsSuggestedAnswer && field.videoLink.length > 0
        visible: active
        sourceComponent: YoutubeButton {
            title: (field.controller ? field.controller.courseCode : "") + " - Question " + field.questionNo
            link: field.videoLink
        }
    }
}
