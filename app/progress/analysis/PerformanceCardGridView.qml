import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified

// A scrolling page of performance cards that makes only the cards in and near view (a subject
// with many topics opens at once): two to a row from 820 wide while the text scale is at most 1.4,
// else one, 12 apart, under the page's header and over 96 of room for the floating button.
// Tapping a card emits opened with its row.
GridView {
    id: view
    property string cardName: "performanceCard"
    readonly property int cardColumns: PerformanceFormat.columns(width, Theme.textScale)
    signal opened(int row)

    cellWidth: cardColumns === 2 ? width / 2 : width
    cellHeight: probe.implicitHeight + 12
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    cacheBuffer: 200
    ScrollBar.vertical: ScrollBar {}
    footer: Item { width: 1; height: 96 }

    // Every card has the same height: measured once on a card that is never shown.
    PerformanceCard {
        id: probe
        visible: false
        width: view.cellWidth
        title: "Topic"
        iconName: "menu_book"
    }

    delegate: Item {
        width: view.cellWidth
        height: view.cellHeight
        PerformanceCard {
            objectName: view.cardName
            x: view.cardColumns === 2 && model.index % 2 === 1 ? 6 : 0
            width: view.cardColumns === 2 ? view.cellWidth - 6 : view.cellWidth
            title: model.title
            iconName: model.icon
            openLabel: model.openLabel
            attempts: model.attempts
            correct: model.correct
            questions: model.questions
            onClicked: view.opened(model.index)
        }
    }
}
