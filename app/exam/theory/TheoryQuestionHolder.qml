pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// One theory question on its own page: a card with the prompt (and in review the mark) above the
// answer field, scrolling vertically. Only the question shown takes the keys: the pages beside it
// (the one the list keeps, the ones sliding past) are out of the Tab chain, and a question that
// comes to be shown gives the keys to its answer box.
Flickable {
    id: holder
    objectName: "theoryQuestionHolder_" + questionIndex

    property TheoryExamController controller
    property int questionIndex: 0
    property string promptHtml
    property int paperId: 0
    property bool marked: false
    property real mark: 0
    property string answerText
    property bool hasAnswer: false
    property string examinerComment
    property string suggestedHtml
    property string videoUrl
    property int number: 0
    readonly property alias answerField: answer
    readonly property bool shown: controller !== null && controller.currentIndex === questionIndex

    enabled: shown
    function takeKeysIfShown() {
        if (holder.shown)
            answer.takeKeys()
    }
    onShownChanged: holder.takeKeysIfShown()
    // Once the list has placed the page made (it gives its current page the focus then).
    Component.onCompleted: Qt.callLater(holder.takeKeysIfShown) // qmllint disable type property

    contentWidth: width
    contentHeight: card.height + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick
    ScrollBar.vertical: ScrollBar {}
    // Dragging the content lets go of the answer field (the on-screen keyboard hides).
    onMovementStarted: if (answer.textArea.activeFocus) holder.forceActiveFocus()

    Rectangle {
        id: card
        x: 0
        y: 8
        width: holder.width
        height: column.implicitHeight + 40
        radius: 16
        color: Theme.semantic.surface
        border.width: 1
        border.color: Theme.outlineVariant

        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: card.width - 40
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 16
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 8
                    Label {
                        text: "Question prompt"
                        font.bold: true
                        color: Theme.primary500
                    }
                    DisplayTheoryQuestionHtml {
                        objectName: "theoryQuestionPrompt_" + holder.questionIndex
                        Layout.fillWidth: true
                        html: holder.promptHtml
                        examContentId: holder.controller ? holder.controller.examContentId : 0
                        courseSessionId: holder.paperId
                    }
                }
                PercentCorrectnessByQuestion {
                    objectName: "theoryScoreBadge_" + holder.questionIndex
                    Layout.alignment: Qt.AlignTop
                    visible: holder.controller !== null && holder.controller.review
                    score: holder.marked ? holder.mark : 0
                }
            }
            TheoryAnswerField {
                id: answer
                Layout.fillWidth: true
                Layout.topMargin: 24
                controller: holder.controller
                index: holder.questionIndex
                courseSessionId: holder.paperId
                attempt: holder.answerText
                answered: holder.hasAnswer
                comment: holder.examinerComment
                answerHtml: holder.suggestedHtml
                videoLink: holder.videoUrl
                questionNo: holder.number
            }
        }
    }
}
