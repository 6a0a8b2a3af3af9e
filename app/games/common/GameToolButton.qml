import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The action button of a game page's app bar (see GamePage: actionName, actionIcon, actionTip):
// the page's icon with its tooltip; Space or Enter presses it, which hands the page its action.
// The app bar makes it from a component of its own, so it finds its page through its parents.
ToolButton {
    id: control
    readonly property var owner: control.findOwner(control.parent)
    readonly property string actionKey: control.owner ? control.owner.actionName : ""
    readonly property string iconName: control.owner ? control.owner.actionIcon : ""
    readonly property string tip: control.owner ? control.owner.actionTip : ""

    function findOwner(from) {
        for (let p = from; p; p = p.parent) {
            if (typeof p["triggerGameAction"] === "function")
                return p
        }
        return null
    }
    function trigger() {
        const page = control.owner
        if (page)
            page.triggerGameAction(control.actionKey)
    }

    objectName: actionKey + "Button"
    focusPolicy: Qt.StrongFocus
    contentItem: MaterialIcon { name: control.iconName; color: "white" }
    Accessible.name: tip
    ToolTip.visible: tip.length > 0 && (hovered || visualFocus)
    ToolTip.text: tip
    ToolTip.delay: 400
    // Return and Enter press it as Space does (the root's ReturnPress), through its click.
    onClicked: control.trigger()
    GameFocusRing { radius: width / 2; border.color: "white" }
}
