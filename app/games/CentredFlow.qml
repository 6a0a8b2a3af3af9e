import QtQuick

// A row of items that wraps onto further lines where it does not fit, each line centred (a Flow
// starts its lines at the left). Its children are the items, in their order; hidden ones take no
// room. The lines are as tall as their tallest item, the items centred in them.
//
// Where it wraps, the items share the lines evenly (four items on two lines stand two and two).
// An item may give a reservedWidth: the lines are chosen as if it were that wide, so a figure
// that grows within it (a score) moves no item to another line. The lines follow the reserves
// alone, never the figures shown: those the row takes when it first shows hold while the figures
// stay within their reserves.
//
// An item may also have a compact form, narrower: a `compact` property that the row sets, and
// both reserves (compactReservedWidth in that form). Where the items at their reserved widths
// would leave one alone on a line, the row turns them compact and shares the lines as they are
// then.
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
        // The changes of an item that move the items: its size, its visibility and its reserves.
        readonly property var changes: ["widthChanged", "heightChanged", "visibleChanged", "reservedWidthChanged",
                                        "compactReservedWidthChanged"]
    }

    function canCompact(item) {
        return typeof item.compactReservedWidth === "number"
    }
    // The width the lines give the item, compact or not: an item with a compact form counts by its
    // reserves alone, so that the form it is drawn in never decides the form it takes.
    function room(item, compact) {
        if (flow.canCompact(item))
            return compact ? item.compactReservedWidth : item.reservedWidth
        const reserved = item.reservedWidth
        return typeof reserved === "number" && reserved > item.width ? reserved : item.width
    }
    // The fewest lines on which the items, shared evenly in their order, fit the width.
    function shareAt(shown, compact) {
        const width = flow.width > 0 ? flow.width : Infinity
        for (let count = 1; count < shown.length; ++count) {
            const lines = []
            let next = 0
            for (let l = 0; l < count; ++l) {
                const size = Math.floor(shown.length / count) + (l < shown.length % count ? 1 : 0)
                lines.push(shown.slice(next, next + size))
                next += size
            }
            const fits = lines.every(line => line.reduce((sum, item) => sum + flow.room(item, compact), 0)
                                              + (line.length - 1) * flow.spacing <= width + 0.5)
            if (fits)
                return lines
        }
        return shown.map(item => [item])
    }
    // The lines, and whether the items take their compact form on them.
    function share(shown) {
        const lines = shareAt(shown, false)
        if (lines.some(line => line.length === 1) && shown.length > 1 && shown.some(flow.canCompact))
            return { lines: shareAt(shown, true), compact: true }
        return { lines: lines, compact: false }
    }
    function relayout() {
        const shown = []
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (item.visible && item.width > 0)
                shown.push(item)
        }
        const shared = share(shown)
        for (let i = 0; i < children.length; ++i) {
            if (canCompact(children[i]))
                children[i].compact = shared.compact
        }
        const lines = shared.lines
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

    // Follows the items it holds.
    function watch() {
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (laid.watched.indexOf(item) >= 0)
                continue
            laid.watched = laid.watched.concat([item])
            for (const change of laid.changes) {
                if (item[change])
                    item[change].connect(flow.schedule)
            }
        }
    }
    // Lets them go as this row goes: they still change as the page is taken down, when there is no
    // row left to place them.
    function unwatch() {
        for (const item of laid.watched) {
            for (const change of laid.changes) {
                if (item[change])
                    item[change].disconnect(flow.schedule)
            }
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
