import QtQuick
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified

// The cards of one model in rows: two to a row from 820 wide while the text scale is at most 1.4,
// else one; 12 apart. Tapping a card emits opened with its row.
Grid {
    id: grid
    property var model
    property string cardName: "performanceCard"
    readonly property int cardColumns: PerformanceFormat.columns(width, Theme.textScale)
    signal opened(int row)

    columns: cardColumns
    spacing: 12

    Repeater {
        model: grid.model
        delegate: PerformanceCard {
            objectName: grid.cardName
            width: grid.cardColumns === 2 ? (grid.width - 12) / 2 : grid.width
            title: model.title
            iconName: model.icon
            openLabel: model.openLabel
            attempts: model.attempts
            correct: model.correct
            questions: model.questions
            onClicked: grid.opened(model.index)
        }
    }
}
