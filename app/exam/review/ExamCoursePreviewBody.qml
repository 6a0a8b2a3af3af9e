import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The question-by-question review of one subject of a marked exam: its heading, the smart review
// panel (PostExamReviewPanel) and one card per question with
// the key and the learner's choice marked and the explanation.
Item {
    id: root
    objectName: "examCoursePreviewBody"

    // The review's controller; its exam is in review mode.
    required property ExamController controller
    property int subjectIndex: 0
    readonly property alias heading: heading

    SubjectReviewHeading {
        id: heading
        controller: root.controller
        subjectIndex: root.subjectIndex
    }

    ListView {
        id: list
        objectName: "reviewList"
        anchors.fill: parent
        spacing: 16
        clip: true
        cacheBuffer: 800
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: heading.count
        // The heading grows when the review panel arrives; until the learner scrolls, the review
        // stays at its top.
        property bool moved: false
        onMovementStarted: moved = true

        // The list's header and footer cannot be bound components; they and the cards read this
        // view's state by id.
        // qmllint disable unqualified
        header: Column {
            id: header
            width: list.width
            spacing: 12
            bottomPadding: 16
            // Set once the list holds the header: repositioning the list while the header is
            // being made would have the list make a second header.
            property bool made: false
            Component.onCompleted: made = true
            onHeightChanged: {
                if (header.made && !list.moved)
                    list.positionViewAtBeginning()
            }

            Label {
                objectName: "reviewTitle"
                width: parent.width
                text: heading.title
                textFormat: Text.PlainText
                font.pixelSize: 26
                font.weight: Font.ExtraBold
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "reviewCount"
                text: heading.countText
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
            Loader {
                id: panel
                objectName: "reviewPanelLoader"
                width: parent.width
                sourceComponent: PostExamReviewPanel {
                    controller: root.controller
                    subjectIndex: root.subjectIndex
                }
            }
            Row {
                spacing: 8
                topPadding: 8
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "fact_check"
                    color: Theme.primary
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Full Question Review"
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                }
            }
        }
        footer: Item { height: 32 }

        delegate: Rectangle {
            id: card
            required property int index
            objectName: "reviewCard_" + index
            width: list.width
            implicitHeight: cardColumn.implicitHeight + 32
            height: implicitHeight
            radius: 16
            color: Theme.cardColor
            border.color: Theme.cardBorder

            ExamQuestionState {
                id: question
                controller: root.controller
                subjectIndex: root.subjectIndex
                questionIndex: card.index
            }

            Column {
                id: cardColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                RowLayout {
                    width: parent.width
                    Label {
                        objectName: "reviewCardPosition"
                        Layout.fillWidth: true
                        text: "Question " + (card.index + 1) + " of " + heading.count
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.onSurface
                    }
                    AttemptMarker {
                        objectName: "reviewCardMarker"
                        kind: question.marker
                    }
                }
                DisplayQuestionHtml {
                    width: parent.width
                    html: question.instructionHtml
                    imageRule: question.imageRule
                }
                DisplayQuestionHtml {
                    width: parent.width
                    html: question.passageHtml
                    imageRule: question.imageRule
                }
                DisplayQuestionHtml {
                    objectName: "reviewCardQuestion"
                    width: parent.width
                    html: question.questionHtml
                    imageRule: question.imageRule
                }
                DisplayAllOptions {
                    width: parent.width
                    questionState: question
                    interactive: false
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.outlineVariant
                }
                ShowExplanation {
                    width: parent.width
                    questionState: question
                }
            }
        }
        // qmllint enable unqualified
    }
}
