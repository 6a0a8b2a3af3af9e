import QtQuick

// A row of items that wraps onto further lines where it does not fit, each line centred (a Flow
// starts its lines at the left). Its children are the items, in their order; hidden ones take no
// room. The lines are as tall as their tallest item, the items centred in them.
//
// Where it wraps, the items share the lines evenly (four items on two lines stand two and two).
// An item may give a reservedWidth: the lines are chosen as if it were that wide, so a figure
// that grows within it (a score) moves no item to another line. The reserve gives way where it
// would leave an item alone on a line and the items as drawn share their lines with none alone.
//
// The items are placed after the sizes they depend on have settled (one call per event loop
// turn), never while a size is being worked out: a layout that sizes this row from its height,
// and this row from its width, do not wait on each other.
Item {
    id: flow
    property real spacing: 0
    property real lineSpacing: spacing
    // The number of lines the items take.
    readonly property int lineCount: laid.lines

    implicitWidth: laid.natural
    implicitHeight: laid.height

    QtObject {
        id: laid
        property int lines: 0
        property real natural: 0
        property real height: 0
        // The items whose sizes are watched.
        property var watched: []
    }

    function room(item) {
        const reserved = item.reservedWidth
        return typeof reserved === "number" && reserved > item.width ? reserved : item.width
    }
    // The fewest lines on which the items, shared evenly in their order, fit the width, each item
    // taking its reserved width or (drawn) its own.
    function shareAt(shown, drawn) {
        const width = flow.width > 0 ? flow.width : Infinity
        for (let count = 1; count < shown.length; ++count) {
            const lines = []
            let next = 0
            for (let l = 0; l < count; ++l) {
                const size = Math.floor(shown.length / count) + (l < shown.length % count ? 1 : 0)
                lines.push(shown.slice(next, next + size))
                next += size
            }
            const fits = lines.every(line => line.reduce((sum, item) => sum + (drawn ? item.width : flow.room(item)), 0)
                                              + (line.length - 1) * flow.spacing <= width + 0.5)
            if (fits)
                return lines
        }
        return shown.map(item => [item])
    }
    function share(shown) {
        const reserved = shareAt(shown, false)
        if (shown.length > 1 && reserved.some(line => line.length === 1)) {
            const drawn = shareAt(shown, true)
            if (drawn.every(line => line.length > 1))
                return drawn
        }
        return reserved
    }
    function relayout() {
        const shown = []
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (item.visible && item.width > 0)
                shown.push(item)
        }
        const lines = shown.length > 0 ? share(shown) : []
        let natural = 0
        for (const item of shown)
            natural += item.width
        natural += Math.max(0, shown.length - 1) * spacing
        let y = 0
        for (const line of lines) {
            let lineWidth = (line.length - 1) * spacing
            let lineHeight = 0
            for (const item of line) {
                lineWidth += item.width
                lineHeight = Math.max(lineHeight, item.height)
            }
            let x = Math.max(0, ((width > 0 ? width : lineWidth) - lineWidth) / 2)
            for (const item of line) {
                item.x = Math.round(x)
                item.y = Math.round(y + (lineHeight - item.height) / 2)
                x += item.width + spacing
            }
            y += lineHeight + lineSpacing
        }
        laid.natural = natural
        laid.height = lines.length > 0 ? y - lineSpacing : 0
        laid.lines = lines.length
    }
    function schedule() {
        Qt.callLater(flow.relayout) // qmllint disable type property
    }

    // Follows the sizes and visibility of each item it holds.
    function watch() {
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (laid.watched.indexOf(item) >= 0)
                continue
            laid.watched = laid.watched.concat([item])
            item.widthChanged.connect(flow.schedule)
            item.heightChanged.connect(flow.schedule)
            item.visibleChanged.connect(flow.schedule)
            if (item.reservedWidthChanged)
                item.reservedWidthChanged.connect(flow.schedule)
        }
    }
    // Lets them go as this row goes: they still change as the page is taken down, when there is no
    // row left to place them.
    function unwatch() {
        for (const item of laid.watched) {
            item.widthChanged.disconnect(flow.schedule)
            item.heightChanged.disconnect(flow.schedule)
            item.visibleChanged.disconnect(flow.schedule)
            if (item.reservedWidthChanged)
                item.reservedWidthChanged.disconnect(flow.schedule)
        }
        laid.watched = []
    }

    onWidthChanged: schedule()
    onSpacingChanged: schedule()
    onLineSpacingChanged: schedule()
    onChildrenChanged: {
        watch()
        schedule()
    }
    Component.onCompleted: {
        watch()
        relayout()
    }
    Component.onDestruction: unwatch()
}
