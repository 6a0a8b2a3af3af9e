import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The scrolling body of a game page: a column as wide as the view, which scrolls to show the
// control that takes the keyboard focus. Its scroll bar stands in the page's margin beside it.
Flickable {
    id: flick
    default property alias content: column.data
    property alias spacing: column.spacing
    property real bottomPadding: 24
    readonly property alias column: column

    contentWidth: width
    contentHeight: column.implicitHeight + bottomPadding
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: SideScrollBar { scrolled: flick }

    ColumnLayout {
        id: column
        width: flick.width
        spacing: 16
    }

    function contains(item) {
        for (let p = item; p; p = p.parent) {
            if (p === column)
                return true
        }
        return false
    }
    // Scrolls so that the item is on screen.
    function reveal(item) {
        if (!item || !contains(item))
            return
        const top = item.mapToItem(column, 0, 0).y
        const bottom = top + item.height
        if (top < contentY)
            contentY = Math.max(0, top - 8)
        else if (bottom > contentY + height)
            contentY = Math.max(0, Math.min(contentHeight - height, bottom - height + 8))
    }
    // Scrolls by a number of pixels (keyboard scrolling).
    function scrollBy(delta) {
        contentY = Math.max(0, Math.min(Math.max(0, contentHeight - height), contentY + delta))
    }

    Connections {
        target: flick.Window.window
        function onActiveFocusItemChanged() { flick.reveal(flick.Window.window.activeFocusItem) }
    }
}
