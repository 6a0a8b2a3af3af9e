import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam
import BrightPath.Games

// One option of the current question: its letter in a circle beside the option's HTML. Before the
// answer a thin grey border on the surface, and a tap anywhere on it answers with its letter; once the
// answer is locked it no longer answers, the card of the right letter turns green (2-pixel border
// over a light green tint), the chosen card red when it is not the right one, the others stay grey.
AbstractButton {
    id: card
    property string letter
    property string html
    property string correctLetter
    property string selectedAnswer
    property bool locked: false
    property int examContentId: 0
    property int paperId: 0
    signal answer(string letter)

    readonly property string look: !locked ? "open"
                                     : letter === correctLetter ? "right"
                                     : letter === selectedAnswer ? "wrong" : "other"
    readonly property color grey: Theme.dark ? "#5A5A5A" : "#D0D0D0"
    readonly property color green: Theme.semantic.success.a > 0 ? Theme.semantic.success : "#2E7D32"
    readonly property color red: Theme.semantic.danger.a > 0 ? Theme.semantic.danger : "#C62828"
    readonly property color edge: look === "right" ? green : look === "wrong" ? red : grey
    readonly property int duration: Theme.reducedMotion ? 0 : 160

    focusPolicy: Qt.StrongFocus
    padding: 12
    hoverEnabled: !locked
    Accessible.role: Accessible.Button
    Accessible.name: "Option " + letter + ": " + html.replace(/<[^>]*>/g, "").trim()
    Accessible.description: look === "right" ? "Correct answer" : look === "wrong" ? "Your answer, incorrect" : ""
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
    onClicked: if (!card.locked) card.answer(card.letter)

    background: Rectangle {
        objectName: "optionBackground"
        radius: 12
        color: card.look === "right" ? Qt.tint(Theme.semantic.surface, Qt.rgba(card.green.r, card.green.g, card.green.b, Theme.dark ? 0.22 : 0.12))
             : card.look === "wrong" ? Qt.tint(Theme.semantic.surface, Qt.rgba(card.red.r, card.red.g, card.red.b, Theme.dark ? 0.22 : 0.12))
             : (card.hovered ? Theme.surfaceContainerLow : Theme.semantic.surface)
        border.width: card.look === "right" || card.look === "wrong" ? 2 : 1
        border.color: card.edge
        Behavior on color { ColorAnimation { duration: card.duration } }
        Behavior on border.color { ColorAnimation { duration: card.duration } }
    }
    contentItem: OptionRow {
        letter: card.letter
        html: card.html
        imageRule: QuestionImageRule { examContentId: card.examContentId; courseSessionId: card.paperId }
        badgeSize: 34
        badgeBorderWidth: 2
        badgeBorderColor: card.look === "open" || card.look === "other" ? (Theme.dark ? "#8A8A8A" : "#9E9E9E") : card.edge
        letterPixelSize: 15
        letterColor: card.look === "open" || card.look === "other" ? Theme.onSurface : card.edge
    }
    // Over the option's text (which would take the press itself), so a tap anywhere on the card
    // answers.
    MouseArea {
        objectName: "optionTapArea"
        anchors.fill: parent
        z: 1
        enabled: !card.locked
        cursorShape: Qt.PointingHandCursor
        onClicked: card.clicked()
    }
    GameFocusRing { radius: 14 }
}
