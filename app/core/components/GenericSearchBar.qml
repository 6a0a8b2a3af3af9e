import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Filters a list as the learner types: on every change of the text it reports, through result,
// the items for which matcher(item, query) is true (the query in lower case), in their order;
// with an empty query every item.
Item {
    id: root

    property var items: []
    property var matcher: function(item, query) { return false }
    readonly property alias text: field.text

    signal result(var items)

    function setText(value) { field.text = value }
    function clear() { field.clear() }

    implicitWidth: 320
    implicitHeight: field.implicitHeight + 16

    TextField {
        id: field
        objectName: "searchField"
        maximumLength: 200
        anchors.fill: parent
        anchors.margins: 8
        placeholderText: "Search"
        leftPadding: 44
        rightPadding: clearButton.visible ? 44 : 12
        Accessible.name: "Search"
        onTextChanged: {
            const query = text.toLowerCase()
            if (query.length === 0) {
                root.result(root.items.slice())
                return
            }
            const found = []
            for (let i = 0; i < root.items.length; ++i) {
                if (root.matcher(root.items[i], query))
                    found.push(root.items[i])
            }
            root.result(found)
        }

        MaterialIcon {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            color: Theme.onSurfaceVariant
        }
        ToolButton {
            id: clearButton
            objectName: "searchClear"
            visible: field.text.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Clear"
            contentItem: MaterialIcon {
                name: "clear"
                size: 20
                color: Theme.onSurfaceVariant
            }
            onClicked: field.clear()
        }
    }
}
