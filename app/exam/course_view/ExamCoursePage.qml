import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content
import BrightPath.Exam

// One subject tab of the exam page: the current question of the subject, its progress line and
// the panel of question tiles (to the right from 900 wide, else below), and in review the
// collapsible smart-review panel. Everything it shows comes from the exam's controller; a page
// turn changes the question column and the two tiles concerned, nothing else.
Item {
    id: root
    objectName: "examCoursePage"

    required property ExamController controller
    required property int subjectIndex

    readonly property bool wide: width >= 900
    // The height of the column on screen.
    readonly property real shownHeight: scroller.height

    // Scrolls the column by delta (negative: up), no further than its ends.
    function scrollBy(delta: real) {
        const most = Math.max(0, scroller.contentHeight - scroller.height)
        scroller.contentY = Math.max(0, Math.min(most, scroller.contentY + delta))
    }
    readonly property alias questionState: questionState
    readonly property alias tiles: tileModel

    ExamQuestionState {
        id: questionState
        controller: root.controller
        subjectIndex: root.subjectIndex
        // A new question is read from its top.
        onIndexChanged: scroller.contentY = 0
    }
    QuestionTileModel {
        id: tileModel
        controller: root.controller
        subjectIndex: root.subjectIndex
    }

    Flickable {
        id: scroller
        objectName: "examCourseScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.height + 12 + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: body
            y: 12
            width: scroller.width
            height: root.wide ? Math.max(questionColumn.height, tilePanel.height)
                              : questionColumn.height + 16 + tilePanel.height

            // The question column.
            ColumnLayout {
                id: questionColumn
                objectName: "questionColumn"
                width: root.wide ? body.width - 16 - 400 : body.width
                spacing: 0

                SmartReviewHeaderPanel {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    visible: questionState.review
                    controller: root.controller
                    subjectIndex: root.subjectIndex
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 16
                    spacing: 0

                    Label {
                        objectName: "questionPosition"
                        Layout.fillWidth: true
                        text: questionState.positionText
                        textFormat: Text.PlainText
                        font.pixelSize: 22
                        font.bold: true
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                    }
                    TimeSpentDisplay {
                        Layout.fillWidth: true
                        text: questionState.timeSpentText
                    }
                    Rectangle {
                        id: progressBar
                        objectName: "questionProgress"
                        readonly property string accessibleValue: questionState.progressText
                        Layout.fillWidth: true
                        Layout.topMargin: 10
                        implicitHeight: 6
                        radius: 4
                        color: Theme.dark ? "#424242" : "#E0E0E0"
                        Accessible.role: Accessible.ProgressBar
                        Accessible.name: questionState.positionText
                        Accessible.description: accessibleValue
                        Rectangle {
                            width: parent.width * questionState.progress
                            height: parent.height
                            radius: parent.radius
                            color: Theme.primary
                        }
                    }
                    DisplayQuestionHtml {
                        objectName: "instructionHtml"
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        html: questionState.instructionHtml
                        imageRule: questionState.imageRule
                    }
                    DisplayQuestionHtml {
                        objectName: "passageHtml"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        html: questionState.passageHtml
                        imageRule: questionState.imageRule
                    }
                    DisplayQuestionHtml {
                        objectName: "questionHtml"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        Layout.bottomMargin: 12
                        html: questionState.questionHtml
                        imageRule: questionState.imageRule
                    }
                    DisplayAllOptions {
                        Layout.fillWidth: true
                        questionState: questionState
                        onOptionChosen: (letter) => questionState.choose(letter)
                    }
                    ShowExplanation {
                        Layout.fillWidth: true
                        questionState: questionState
                    }
                }
            }

            // The tile panel.
            Column {
                id: tilePanel
                objectName: "tilePanel"
                x: root.wide ? questionColumn.width + 16 : 0
                y: root.wide ? 0 : questionColumn.height + 16
                width: root.wide ? 400 : body.width
                padding: 16
                spacing: 12

                Label {
                    objectName: "answeredCount"
                    width: tilePanel.width - 32
                    text: tileModel.answeredCount + " of " + questionState.count + " answered"
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }
                QuestionTiles {
                    width: tilePanel.width - 32
                    model: tileModel
                    review: questionState.review
                    onTileChosen: (index) => root.controller.setQuestionIndex(root.subjectIndex, index)
                }
            }
        }
    }
}
