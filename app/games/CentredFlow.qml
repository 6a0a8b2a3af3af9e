import QtQuick

// A row of items that wraps onto further lines where it does not fit, each line centred (a Flow
// starts its lines at the left). Its children are the items, in their order; hidden ones take no
// room. The lines are as tall as their tallest item, the items centred in them.
Item {
    id: flow
    property real spacing: 0
    property real lineSpacing: spacing

    // Where each shown item goes, from the items' sizes and the width at hand.
    readonly property var placement: {
        const shown = []
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (item.visible && item.width > 0)
                shown.push(item)
        }
        const room = width > 0 ? width : Infinity
        const lines = []
        let line = { items: [], width: 0, height: 0 }
        let natural = 0
        for (const item of shown) {
            const wider = line.items.length === 0 ? item.width : line.width + flow.spacing + item.width
            if (line.items.length > 0 && wider > room + 0.5) {
                lines.push(line)
                line = { items: [], width: 0, height: 0 }
            }
            line.width = line.items.length === 0 ? item.width : line.width + flow.spacing + item.width
            line.height = Math.max(line.height, item.height)
            line.items.push(item)
        }
        if (line.items.length > 0)
            lines.push(line)
        for (const item of shown)
            natural += item.width
        natural += Math.max(0, shown.length - 1) * flow.spacing
        const places = []
        let y = 0
        for (const l of lines) {
            let x = Math.max(0, ((width > 0 ? width : l.width) - l.width) / 2)
            for (const item of l.items) {
                places.push({ item: item, x: Math.round(x), y: Math.round(y + (l.height - item.height) / 2) })
                x += item.width + flow.spacing
            }
            y += l.height + flow.lineSpacing
        }
        return { places: places, height: lines.length > 0 ? y - flow.lineSpacing : 0, natural: natural,
                 lines: lines.length }
    }
    // The number of lines the items take.
    readonly property int lineCount: placement.lines

    implicitWidth: placement.natural
    implicitHeight: placement.height
    onPlacementChanged: {
        for (const place of placement.places) {
            place.item.x = place.x
            place.item.y = place.y
        }
    }
}
