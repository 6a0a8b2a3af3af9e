import QtQuick
import BrightPath.Core

// The keyboard focus mark of a game control: a ring around its parent while the parent has focus
// from the keyboard (visualFocus), or whenever shown is true.
Rectangle {
    objectName: "focusRing"
    // The control it marks (any item with visualFocus).
    readonly property var control: parent
    property bool shown: control ? control.visualFocus === true : false
    property real inset: -3
    anchors.fill: parent
    anchors.margins: inset
    radius: 12
    color: "transparent"
    border.width: 2
    border.color: Theme.dark ? "white" : Theme.primary900
    visible: shown
    z: 10
}
