import QtQuick
import QtQuick.Templates as T
import BrightPath.Core

// The keyboard focus of a button, as BrandElevatedButton draws its own: a ring around the button's
// face while the focus came from the keyboard. Placed inside the button:
//     Button { id: later; flat: true; ButtonFocusRing { button: later } }
// A card (a whole tile that is one button) draws it on the edge of its face instead (`inside`,
// with the face's radius), where a list or grid that clips its cards still shows it. On a face
// of the theme's surface the ring takes the text colour; a button on a face of its own colour (the
// side drawer's, an app bar's) gives its own (border.color). Every button without one of its own
// gets the window's (KeyFocusRing).
Rectangle {
    id: ring
    objectName: "buttonFocusRing"
    required property T.AbstractButton button
    property bool inside: false
    readonly property real outset: inside ? 0 : 4
    x: button.leftInset - outset
    y: button.topInset - outset
    width: button.width - button.leftInset - button.rightInset + 2 * outset
    height: button.height - button.topInset - button.bottomInset + 2 * outset
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Theme.onSurface
    visible: button.visualFocus
}
