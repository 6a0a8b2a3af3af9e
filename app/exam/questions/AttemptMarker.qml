import QtQuick
import BrightPath.Core

// The result mark of one question: a check for a right answer, a cross for a wrong one, an empty
// ring for none. Give it the kind of ExamQuestionState.marker or the tile's marker ("" shows
// nothing).
MaterialIcon {
    id: root
    objectName: "attemptMarker"
    property string kind

    visible: kind.length > 0
    size: 24
    name: kind === "correct" ? "check" : kind === "incorrect" ? "close" : "radio_button_unchecked"
    color: kind === "correct" ? Theme.semantic.success : kind === "incorrect" ? Theme.semantic.danger : Theme.semantic.warning
    Accessible.role: Accessible.Graphic
    Accessible.name: kind === "correct" ? "Correct answer" : kind === "incorrect" ? "Incorrect answer" : "Unanswered"
}
