import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T

// The keyboard focus of any button of the window that draws none of its own (a tool button of an
// app bar or a page, a delegate, a switch): the focus ring of ButtonFocusRing, placed on the button
// that holds the focus while it came from the keyboard, in the colour of the button's text. The
// application root draws it for its window (KeyFocusRing { window: root.Window.window }); a button
// that places its own ButtonFocusRing (a card's, the side drawer's entries) keeps that one.
Rectangle {
    id: ring
    objectName: "buttonFocusRing"
    property var window: null
    // The button that holds the focus and draws none of its own, followed as the focus moves.
    property T.AbstractButton button: null

    function follow() {
        const focused = window ? window.activeFocusItem : null
        button = focused instanceof T.AbstractButton && !ownRing(focused, 3) ? focused : null
    }
    onWindowChanged: follow()
    Connections {
        target: ring.window
        function onActiveFocusItemChanged() { ring.follow() }
    }

    // Whether the item places a focus ring of its own below it (to that depth).
    function ownRing(item, depth) {
        const children = item.children
        for (let i = 0; i < children.length; ++i) {
            const child = children[i]
            if (child !== ring && child.objectName === "buttonFocusRing")
                return true
            if (depth > 1 && ownRing(child, depth - 1))
                return true
        }
        return false
    }

    parent: button
    visible: button !== null && button.visualFocus
    z: 100
    x: button ? button.leftInset - 4 : 0
    y: button ? button.topInset - 4 : 0
    width: button ? button.width - button.leftInset - button.rightInset + 8 : 0
    height: button ? button.height - button.topInset - button.bottomInset + 8 : 0
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: button ? button.Material.foreground : "transparent"
}
