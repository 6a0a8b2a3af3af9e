import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The application root: the one page stack that the Router drives, the theme in force and the
// snack-bar host. It starts on initialRoute ("/" unless told otherwise; empty starts nothing).
Item {
    id: root
    objectName: "appRoot"
    property string initialRoute: "/"
    readonly property int stackDepth: stack.depth
    readonly property alias stackView: stack

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface

    // Dialogs, menus and sheets stand in the window's overlay, outside this item: the window
    // carries the same Material settings, so that their buttons and texts follow the theme too.
    Binding { target: root.Window.window ? root.Window.window.Material : null; property: "theme"; value: root.Material.theme }
    Binding { target: root.Window.window ? root.Window.window.Material : null; property: "primary"; value: root.Material.primary }
    Binding { target: root.Window.window ? root.Window.window.Material : null; property: "accent"; value: root.Material.accent }
    Binding { target: root.Window.window ? root.Window.window.Material : null; property: "background"; value: root.Material.background }
    Binding { target: root.Window.window ? root.Window.window.Material : null; property: "foreground"; value: root.Material.foreground }

    // The tool tips attached to items (ToolTip.text) share one item per view: their texts often
    // name what came from outside the program, so it draws them plain.
    Binding { target: root.ToolTip.toolTip.contentItem; property: "textFormat"; value: Text.PlainText }

    // The stack functions that the Router calls.
    function pushPage(url, properties) { return stack.push(url, properties) }
    function replacePage(url, properties) {
        return stack.depth > 0 ? stack.replace(stack.currentItem, url, properties) : stack.push(url, properties)
    }
    function clearAndPushPage(url, properties) {
        return stack.depth > 0 ? stack.replace(null, url, properties) : stack.push(url, properties)
    }
    function popPage() { return stack.depth > 1 ? stack.pop() : null }
    function popToIndex(index) { return stack.pop(stack.get(index, StackView.ForceLoad)) }
    function pageAt(index) { return stack.get(index, StackView.DontLoad) }

    // A held key acts once in every view of the window: its further presses come as auto-repeats.
    HeldKeys { window: root.Window.window }
    // A control the keys move the focus to scrolls into view.
    FocusInView { window: root.Window.window }
    // Return and Enter press the focused button as Space does, where nothing else takes them.
    ReturnPress { window: root.Window.window }
    // The keyboard focus of a button that draws none of its own.
    KeyFocusRing { window: root.Window.window }

    StackView {
        id: stack
        objectName: "appStack"
        anchors.fill: parent
        font.family: Theme.fontFamily
    }
    DialogHost {
        objectName: "dialogHost"
        pageStack: stack
    }
    SnackBarHost {
        objectName: "snackBarHost"
    }

    Component.onCompleted: {
        Router.attach(root)
        if (initialRoute.length > 0)
            Router.push(initialRoute)
    }
    Component.onDestruction: Router.detach(root)
}
