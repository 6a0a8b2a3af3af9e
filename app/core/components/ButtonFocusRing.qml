import QtQuick
import QtQuick.Templates as T
import BrightPath.Core

// The keyboard focus of a flat button, as BrandElevatedButton draws its own: a ring around the
// button's face while the focus came from the keyboard. Placed inside the button:
//     Button { id: later; flat: true; ButtonFocusRing { button: later } }
Rectangle {
    objectName: "buttonFocusRing"
    required property T.AbstractButton button
    x: button.leftInset - 4
    y: button.topInset - 4
    width: button.width - button.leftInset - button.rightInset + 8
    height: button.height - button.topInset - button.bottomInset + 8
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Theme.onSurface
    visible: button.visualFocus
}
