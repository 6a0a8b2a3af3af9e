import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A brand spinner with a caption below it. Without boxHeight it fills the height it is given;
// compact takes only the room it needs.
Item {
    id: root
    property real boxHeight: -1
    property string text: "Loading..."
    property bool compact: false

    implicitWidth: column.implicitWidth + 40
    implicitHeight: boxHeight > 0 ? boxHeight : (compact ? column.implicitHeight + 24 : column.implicitHeight)
    Accessible.role: Accessible.Indicator
    Accessible.name: text.length > 0 ? text : "Loading"

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 15
        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            running: root.visible
            Material.accent: Theme.primary500
        }
        Label {
            objectName: "loadingText"
            visible: root.text.length > 0
            width: Math.min(implicitWidth, root.width - 40)
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.text
            textFormat: Text.PlainText
            color: Theme.onSurface
        }
    }
}
