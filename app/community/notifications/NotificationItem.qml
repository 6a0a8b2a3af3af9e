import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// One announcement: the bell, its title and time, the message as selectable HTML and its action
// buttons in a wrapping row.
ColumnLayout {
    id: item

    required property int index
    required property string title
    required property string message
    required property string createdAt
    required property var buttons
    // A line under the item (all but the last).
    property bool divider: true

    signal buttonClicked(int row, int button)

    objectName: "notificationItem_" + index
    spacing: 10
    Accessible.name: "Notification: " + title

    Item { implicitHeight: 6 }
    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        spacing: 12
        Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: Theme.primaryContainer
            MaterialIcon {
                anchors.centerIn: parent
                name: "notifications"
                size: 22
                color: Theme.primary500
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "notificationTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.title
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                objectName: "notificationDate"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: item.createdAt
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
        }
    }
    SelectableHtmlDisplay {
        objectName: "notificationMessage"
        Layout.fillWidth: true
        Layout.leftMargin: 4
        Layout.rightMargin: 4
        html: item.message
    }
    Flow {
        objectName: "notificationButtons"
        Layout.fillWidth: true
        Layout.leftMargin: 4
        visible: item.buttons.length > 0
        spacing: 8
        Repeater {
            model: item.buttons
            onItemAdded: function(index, button) {
                (button as BrandOutlinedButton).clicked.connect(function() { item.buttonClicked(item.index, index) })
            }
            delegate: BrandOutlinedButton {
                required property int index
                required property var modelData
                objectName: "notificationButton_" + index
                label: modelData.label
            }
        }
    }
    Item { implicitHeight: 4 }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.outlineVariant
        visible: item.divider
    }
}
