import QtQuick
import BrightPath.Exam

// The option rows of a question (A to D, and E when it has one), marked as its state says. A tap
// on a row calls optionChosen(letter) when interactive; rows never react in review.
Column {
    id: root
    objectName: "displayAllOptions"
    required property ExamQuestionState questionState
    property bool interactive: true
    signal optionChosen(string letter)

    spacing: 10
    topPadding: 5
    bottomPadding: 5

    Repeater {
        model: root.questionState.options
        delegate: DisplayOption {}
        // Each row takes its width, images and taps from this view.
        onItemAdded: (index, item) => {
            const row = item as DisplayOption
            row.width = Qt.binding(() => root.width)
            row.imageRule = Qt.binding(() => root.questionState.imageRule)
            row.interactive = Qt.binding(() => root.interactive)
            row.optionChosen.connect(root.optionChosen)
        }
    }
}
