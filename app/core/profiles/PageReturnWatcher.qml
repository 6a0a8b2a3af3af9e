import QtQuick
import BrightPath.Core

// Opens a page by route name and reports when that page has closed again (popped, or the stack
// cut below it), whatever closed it.
Item {
    id: watcher
    visible: false
    // The stack depth before the page was opened; -1 while no opened page is open.
    property int openedAt: -1
    signal returned()

    function open(route, argument) {
        const depth = Router.depth
        const page = Router.push(route, argument)
        openedAt = page ? depth : -1
        return page
    }

    Connections {
        target: Router
        function onStackChanged() {
            if (watcher.openedAt >= 0 && Router.depth <= watcher.openedAt) {
                watcher.openedAt = -1
                watcher.returned()
            }
        }
    }
}
