import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// The subject chooser of a server event: the event card with its chips, then one row per paper;
// a tap toggles it. Shown by the teacher-event page and the challenge page, each with its own
// SelectEventCourseController.
ColumnLayout {
    id: courseChooser
    objectName: "eventCourseChooser"
    property SelectEventCourseController controller

    spacing: 10

    component Chip: Rectangle {
        id: chip
        property string icon
        property string text
        implicitWidth: chipRow.implicitWidth + 20
        implicitHeight: 30
        radius: 15
        color: Theme.surface
        border.color: Theme.outline
        border.width: 1
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            MaterialIcon { name: chip.icon; size: 16; color: Theme.primary500; anchors.verticalCenter: parent.verticalCenter }
            Label { text: chip.text; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.onSurface; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Rectangle {
        objectName: "eventCard"
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 14
        color: Theme.primaryContainer
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Label {
                objectName: "eventTitle"
                Layout.fillWidth: true
                text: courseChooser.controller ? courseChooser.controller.title : ""
                font.pixelSize: 20
                font.bold: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: Theme.onSurface
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Chip {
                    objectName: "durationChip"
                    icon: "schedule"
                    text: (courseChooser.controller ? courseChooser.controller.durationMinutes : 0) + " minutes"
                }
                Chip {
                    objectName: "requiredChip"
                    icon: "menu_book"
                    text: (courseChooser.controller ? courseChooser.controller.numOfSubjects : 0) + " subjects required"
                }
                Chip {
                    objectName: "selectedChip"
                    icon: "check_circle"
                    text: (courseChooser.controller ? courseChooser.controller.selectedCount : 0) + " selected"
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        Layout.topMargin: 8
        text: "Choose subjects"
        font.pixelSize: 18
        font.bold: true
        color: Theme.onSurface
    }
    Label {
        Layout.fillWidth: true
        text: "Select exactly " + (courseChooser.controller ? courseChooser.controller.numOfSubjects : 0) + " to continue."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
    }

    Repeater {
        model: courseChooser.controller
        delegate: EventCourseRow {
            Layout.fillWidth: true
        }
        onItemAdded: (index, item) => { item.chooser = courseChooser.controller }
    }
}
