import QtQuick
import BrightPath.Core

// A horizontal bar filled to value (0 to 1, kept within) on a pale track.
Item {
    id: bar
    property real value: 0
    property color color: Theme.primary500
    property color trackColor: Theme.dark ? "#3A3A3A" : "#E8EEF0"
    readonly property real shownValue: Math.max(0, Math.min(1, isNaN(value) ? 0 : value))

    implicitWidth: 120
    implicitHeight: 10

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: bar.trackColor
    }
    Rectangle {
        objectName: "scoreBarFill"
        width: bar.shownValue > 0 ? Math.max(height, parent.width * bar.shownValue) : 0
        height: parent.height
        radius: height / 2
        color: bar.color
    }
}
