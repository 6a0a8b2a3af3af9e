import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The result breakdown's app-bar action: opens the result dialog again once the exam is built.
// The app bar makes it from its own file, so it finds its page up the parent chain.
ToolButton {
    id: button
    objectName: "showOverallResult"
    property var owner: null
    enabled: owner !== null && owner.controller.loaded
    ToolTip.visible: hovered
    ToolTip.text: "Show overall result"
    Accessible.name: "Show overall result"
    contentItem: MaterialIcon { name: "assessment"; color: Theme.appBarForeground; opacity: button.enabled ? 1 : 0.5 }
    Component.onCompleted: {
        let item = button.parent
        while (item && item.objectName !== "examPreviewPage")
            item = item.parent
        button.owner = item
    }
    onClicked: {
        if (owner)
            owner.controller.showResult()
    }
}
