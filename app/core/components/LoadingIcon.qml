import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A small spinner: 24 by 24 with 2 pixels of inner space.
Item {
    id: root
    property color color: Theme.primary500

    implicitWidth: 24
    implicitHeight: 24

    BusyIndicator {
        anchors.fill: parent
        anchors.margins: 2
        padding: 0
        running: root.visible
        Material.accent: root.color
    }
}
