import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The contact rows, 8 apart, each a ContactUsSlab.
ListView {
    id: list
    objectName: "contactUsList"
    clip: true
    spacing: 8
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    model: ContactListModel {}
    delegate: ContactUsSlab {
        required property int index
        required property string key
        required label
        required value
        required iconName
        objectName: "contact_" + key
        width: ListView.view.width
        onActivated: ListView.view.model.activate(index)
    }
}
