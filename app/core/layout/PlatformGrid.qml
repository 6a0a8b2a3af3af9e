import QtQuick

// A masonry grid: itemCount items made by the delegate (which reads its position from `index`) are placed, in order, each in the column
// that is shortest so far; every item keeps its own height and is as wide as a column. Scrolls
// by dragging with any pointer.
Flickable {
    id: grid
    property int itemCount: 0
    property Component delegate: null
    property int columns: 3
    property real spacing: 0
    readonly property real columnWidth: Math.max(0, (width - spacing * (columns - 1)) / Math.max(1, columns))
    // An item was made for the position index (for wiring it to what it shows).
    signal itemAdded(int index, Item item)

    contentWidth: width
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds

    function relayout() {
        const heights = [];
        for (let c = 0; c < Math.max(1, columns); ++c)
            heights.push(0);
        for (let i = 0; i < repeater.count; ++i) {
            const cell = repeater.itemAt(i);
            if (!cell)
                continue;
            let shortest = 0;
            for (let c = 1; c < heights.length; ++c) {
                if (heights[c] < heights[shortest])
                    shortest = c;
            }
            cell.x = shortest * (columnWidth + spacing);
            cell.y = heights[shortest];
            heights[shortest] += cell.height + spacing;
        }
        let tallest = 0;
        for (const h of heights)
            tallest = Math.max(tallest, h);
        contentHeight = Math.max(0, tallest - (repeater.count > 0 ? spacing : 0));
    }

    // Lays the cells out once after a burst of changes.
    function relayoutLater() { relayoutTimer.restart() }

    onColumnWidthChanged: relayoutLater()
    onColumnsChanged: relayoutLater()

    Timer {
        id: relayoutTimer
        interval: 0
        onTriggered: grid.relayout()
    }

    Item {
        id: content
        width: grid.width
        height: grid.contentHeight

        Repeater {
            id: repeater
            model: grid.itemCount
            delegate: grid.delegate
            onItemAdded: (index, item) => {
                item.width = Qt.binding(() => grid.columnWidth)
                item.implicitHeightChanged.connect(grid.relayoutLater)
                item.heightChanged.connect(grid.relayoutLater)
                grid.relayoutLater()
                grid.itemAdded(index, item)
            }
            onItemRemoved: grid.relayoutLater()
        }
    }
}
