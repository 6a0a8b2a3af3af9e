import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A placeholder for a list without entries (or a state message): an icon in a circle, a heading,
// an optional message and an optional action button. Pages give actionLabel and an action
// together; the button calls the action.
Item {
    id: root

    property string text
    property string title
    property string message
    property string actionLabel
    property var action: null
    property string icon: "hourglass_empty"
    property bool compact: false

    readonly property string heading: title.length > 0 ? title : (text.length > 0 ? text : "Nothing here yet")
    readonly property int inset: compact ? 12 : 24

    implicitWidth: column.implicitWidth + 2 * inset
    implicitHeight: column.implicitHeight + 2 * inset
    Accessible.role: Accessible.StaticText
    Accessible.name: message.length > 0 ? heading + ". " + message : heading

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * root.inset)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width - 2 * root.inset
            x: root.inset
            y: Math.max(root.inset, (parent.height - implicitHeight) / 2)
            spacing: 0

            Rectangle {
                objectName: "emptyIconCircle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: root.compact ? 48 : 64
                height: width
                radius: width / 2
                color: Theme.semantic.surfaceLow.a > 0 ? Theme.semantic.surfaceLow : Theme.primaryContainer
                MaterialIcon {
                    objectName: "emptyIcon"
                    anchors.centerIn: parent
                    name: root.icon
                    size: root.compact ? 24 : 30
                    color: Theme.primary
                }
            }
            Item { width: 1; height: 16 }
            Label {
                objectName: "emptyHeading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.heading
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Item { width: 1; height: 8; visible: root.message.length > 0 }
            Label {
                objectName: "emptyMessage"
                visible: root.message.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.message
                textFormat: Text.PlainText
                lineHeight: 1.4
                color: Theme.onSurfaceVariant
            }
            Item { width: 1; height: 20; visible: actionButton.visible }
            BrandElevatedButton {
                id: actionButton
                objectName: "emptyAction"
                visible: typeof root.action === "function"
                anchors.horizontalCenter: parent.horizontalCenter
                label: root.actionLabel
                implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding)
                implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
                onClicked: {
                    const run = root.action
                    run()
                }
            }
        }
    }
}
