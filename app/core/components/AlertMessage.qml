import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A notice in the colours of its type: success green, danger red, info blue.
Item {
    id: root

    enum Type { Success, Danger, Info }

    property int type: AlertMessage.Type.Info
    property string message
    property bool showIcon: false

    readonly property color shade100: type === AlertMessage.Type.Success ? "#C8E6C9" : (type === AlertMessage.Type.Danger ? "#FFCDD2" : "#BBDEFB")
    readonly property color shade800: type === AlertMessage.Type.Success ? "#2E7D32" : (type === AlertMessage.Type.Danger ? "#C62828" : "#1565C0")

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight + 10
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Rectangle {
        id: box
        objectName: "alertBox"
        y: 5
        width: root.width
        implicitWidth: row.implicitWidth + 24
        implicitHeight: row.implicitHeight + 24
        height: implicitHeight
        radius: 8
        color: root.shade100
        border.color: root.shade100

        RowLayout {
            id: row
            x: 12
            y: 12
            width: box.width - 24
            spacing: 8
            MaterialIcon {
                objectName: "alertIcon"
                visible: root.showIcon
                name: root.type === AlertMessage.Type.Success ? "check_circle" : (root.type === AlertMessage.Type.Danger ? "error" : "info")
                color: root.shade800
                Layout.alignment: Qt.AlignTop
            }
            Label {
                objectName: "alertText"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: root.message
                wrapMode: Text.Wrap
                font.pixelSize: 16
                color: root.shade800
            }
        }
    }
}
