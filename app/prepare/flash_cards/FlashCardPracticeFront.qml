import QtQuick
import BrightPath.Exam

// The front of a card: instruction, passage, question and the option rows; choosing an option
// reports its letter.
FlashCardPracticeCardLayout {
    id: front
    objectName: "flashCardFront"
    required property ExamQuestionState questionState
    signal optionChosen(string letter)

    DisplayQuestionHtml {
        width: parent.width
        html: front.questionState.instructionHtml
        imageRule: front.questionState.imageRule
    }
    DisplayQuestionHtml {
        width: parent.width
        html: front.questionState.passageHtml
        imageRule: front.questionState.imageRule
    }
    DisplayQuestionHtml {
        objectName: "flashCardQuestion"
        width: parent.width
        html: front.questionState.questionHtml
        imageRule: front.questionState.imageRule
    }
    DisplayAllOptions {
        objectName: "flashCardOptions"
        width: parent.width
        questionState: front.questionState
        onOptionChosen: (letter) => front.optionChosen(letter)
    }
}
