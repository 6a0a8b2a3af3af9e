import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified

// "Readiness by subject": a tile per chosen subject, in the list's order.
Column {
    id: list
    property var model
    spacing: 12

    Label {
        text: "Readiness by subject"
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.onSurface
    }
    Label {
        width: parent.width
        text: "Compare accuracy and coverage to decide what to practise next."
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
    }
    Repeater {
        model: list.model
        delegate: ReadinessSubjectTile {
            objectName: "readinessTile"
            width: list.width
            name: model.title
            attempts: model.attempts
            correct: model.correct
            questions: model.questions
        }
    }
}
