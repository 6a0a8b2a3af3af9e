import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// One paper of an event in the subject chooser: its subject, and whether it is chosen; a tap
// toggles it in the chooser.
Rectangle {
    id: row
    objectName: "eventCourseRow" + index
    required property int index
    required property string name
    required property bool selected
    property SelectEventCourseController chooser
    implicitHeight: Math.max(56, rowLayout.implicitHeight + 24)
    radius: 12
    color: selected ? Theme.primaryContainer : "transparent"
    border.width: selected ? 2 : 1
    border.color: selected ? Theme.primary500 : Theme.outline
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checked: selected

    RowLayout {
        id: rowLayout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12
        MaterialIcon {
            name: row.selected ? "check_circle" : "radio_button_unchecked"
            color: row.selected ? Theme.primary : Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.onSurface
        }
        Label {
            visible: row.selected
            text: "Selected"
            font.bold: true
            color: Theme.primary
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.chooser.toggle(row.index)
    }
}
