import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam
import BrightPath.Prepare

// "/flash-card-practice-page" (a FlashCardPracticeDto): "Quick Practice", one card at a time. A
// chosen option (or a tap on the card) turns it over in 500 ms; "next" turns it back and moves on;
// after the last card the score, with "Practice again" and "Continue".
PlatformLayout {
    id: page
    objectName: "flashCardPracticePage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: practice
    readonly property alias flipped: card.flipped

    title: "Quick Practice"

    FlashCardPracticeController {
        id: practice
        objectName: "flashCardPracticeController"
        dto: page.routeArgument
    }

    function flipToFront() {
        card.flipped = false
    }
    // When an option was last chosen: the tap that chose it does not also turn the card back.
    property double lastChoice: 0
    function turnCard() {
        if (Date.now() - page.lastChoice < 300)
            return
        card.flipped = !card.flipped
    }
    function onOptionSelected(letter) {
        page.lastChoice = Date.now()
        practice.onOptionSelected(letter)
        card.flipped = true
    }
    function gotoNextQuestion() {
        if (!practice.ready)
            return
        const last = practice.onLastCard()
        page.flipToFront()
        if (last)
            page.showCompletionMessage()
        else
            practice.moveToNextQuestion()
    }
    function showCompletionMessage() {
        const title = practice.completePractice()
        MessageService.showDialog({
            title: title,
            content: completionContent,
            continueLabel: "Continue",
            continueAction: function() { Router.pop() },
            cancelLabel: "Practice again",
            cancelAction: function() { page.flipToFront(); practice.initPractice() }
        })
    }

    Component {
        id: completionContent
        Column {
            objectName: "flashCardCompletion"
            spacing: 12
            width: 320
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Congratulations"
                font.pixelSize: 24
                font.bold: true
                color: Theme.primary500
            }
            MaterialIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "check_circle"
                size: 64
                color: Theme.primary500
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "You have successfully completed your flash card practice"
                color: Theme.onSurface
            }
        }
    }

    Loading {
        objectName: "flashCardLoading"
        anchors.fill: parent
        visible: practice.loading
        text: "Loading..."
    }

    AsyncStateMessage {
        objectName: "flashCardEmpty"
        anchors.fill: parent
        visible: !practice.loading && practice.errorText.length === 0 && !practice.ready
        type: AsyncStateMessage.Type.Empty
        title: "This paper has no questions."
        message: "Choose another paper for your flash cards."
        actionLabel: "Go back"
        action: function() { Router.pop() }
    }

    AsyncStateMessage {
        objectName: "flashCardError"
        anchors.fill: parent
        visible: !practice.loading && practice.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        message: practice.errorText
        actionLabel: "Try again"
        action: function() { practice.retry() }
    }

    ExamQuestionState {
        id: cardState
        controller: practice.examController
        subjectIndex: 0
        questionIndex: practice.currentIndex
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !practice.loading && practice.ready
        contentWidth: width
        contentHeight: column.implicitHeight + 96
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // A long card runs on below the window: the bar beside it stays shown as the hint.
        ScrollBar.vertical: SideScrollBar {
            objectName: "flashCardScrollBar"
            scrolled: scroller
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            width: scroller.width
            spacing: 12
            topPadding: 8

            Label {
                objectName: "flashCardPosition"
                anchors.horizontalCenter: parent.horizontalCenter
                text: practice.positionText
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }

            Flipable {
                id: card
                objectName: "flashCard"
                property bool flipped: false
                width: column.width
                // As high as the longer face, so that the card keeps its size as it turns.
                height: Math.max(frontFace.implicitHeight, backFace.implicitHeight)

                front: FlashCardPracticeFront {
                    id: frontFace
                    width: card.width
                    height: card.height
                    questionState: cardState
                    onOptionChosen: (letter) => page.onOptionSelected(letter)
                }
                back: FlashCardPracticeBack {
                    id: backFace
                    width: card.width
                    height: card.height
                    questionState: cardState
                    correct: practice.correct
                    bannerText: practice.bannerText
                    answerText: practice.answerText
                }

                transform: Rotation {
                    id: rotation
                    origin.x: card.width / 2
                    origin.y: card.height / 2
                    axis { x: 0; y: 1; z: 0 }
                    angle: 0
                }
                states: State {
                    name: "back"
                    when: card.flipped
                    PropertyChanges { target: rotation; angle: 180 }
                }
                transitions: Transition {
                    NumberAnimation { target: rotation; property: "angle"; duration: Theme.accessible(500) }
                }

                // A tap on the card outside the options turns it too.
                TapHandler {
                    objectName: "flashCardTap"
                    onTapped: page.turnCard()
                }
            }
        }
    }

    QuestionNavButton {
        objectName: "flashCardNext"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: !practice.loading && practice.ready
        iconName: "chevron_right"
        onClicked: page.gotoNextQuestion()
    }
}
