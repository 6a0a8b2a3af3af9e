import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// One paper of an event in the subject chooser: its subject, and whether it is chosen; a tap, or
// Space or Return once Tab has reached it (its focus ringed), toggles it in the chooser.
AbstractButton {
    id: row
    objectName: "eventCourseRow" + index
    required property int index
    required property string name
    required property bool selected
    property SelectEventCourseController chooser
    implicitHeight: Math.max(56, implicitContentHeight + 24)
    leftPadding: 14
    rightPadding: 14
    hoverEnabled: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checked: selected
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) row.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) row.clicked() }
    onClicked: row.chooser.toggle(row.index)

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    background: Rectangle {
        radius: 12
        color: row.selected ? Theme.primaryContainer : "transparent"
        border.width: row.selected ? 2 : 1
        border.color: row.selected ? Theme.primary500 : Theme.outline
    }
    // Outside the face, which a chosen row already edges in the main colour.
    ButtonFocusRing {
        button: row
        radius: 16
    }

    contentItem: RowLayout {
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
}
