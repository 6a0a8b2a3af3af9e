import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One colour of the streak calendar's legend and what it means.
Row {
    property color tint
    property string label
    spacing: 8
    Rectangle { width: 14; height: 14; radius: 7; color: parent.tint; anchors.verticalCenter: parent.verticalCenter }
    Label { text: parent.label; textFormat: Text.PlainText; color: Theme.onSurface; anchors.verticalCenter: parent.verticalCenter }
}
