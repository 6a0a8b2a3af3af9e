import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The saved-results list's app-bar action: reads the list again. The app bar makes it from its
// own file, so it finds its page up the parent chain.
ToolButton {
    id: button
    objectName: "refreshSavedResults"
    property var owner: null
    ToolTip.visible: hovered
    ToolTip.text: "Refresh saved results"
    Accessible.name: "Refresh saved results"
    contentItem: MaterialIcon { name: "refresh"; color: Theme.appBarForeground }
    Component.onCompleted: {
        let item = button.parent
        while (item && item.objectName !== "listSavedResultsPage")
            item = item.parent
        button.owner = item
    }
    onClicked: {
        if (owner)
            owner.controller.refresh()
    }
}
