import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The keyboard focus mark of a game control: a ring around its parent while the parent has focus
// from the keyboard (visualFocus), or whenever shown is true.
Rectangle {
    readonly property Control control: parent as Control
    property bool shown: control !== null && control.visualFocus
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
