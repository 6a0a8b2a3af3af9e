pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The subjects of the career step: one chip per chosen subject (its title and a small round
// remove button), then the learner's preferred subjects with their edit button, all in one
// wrapping row; the preferred subjects stand centred while no subject is chosen.
ColumnLayout {
    id: view

    property GuidanceState guidanceState: null
    // Course maps {id, course_code, course_title}.
    property var courses: []
    property string title

    spacing: 8

    Label {
        objectName: "requiredCourseTitle"
        Layout.fillWidth: true
        visible: view.title.length > 0
        textFormat: Text.PlainText
        text: view.title
        font.bold: true
        color: Theme.onSurfaceVariant

        // The preferred subjects laid out in one row, unseen: their natural width, so that the
        // shown view takes no more than that (a wrapping view cannot tell it by itself).
        UserSubjects {
            id: measure
            opacity: 0
            enabled: false
            Accessible.ignored: true
            model: preferred.model
        }
    }

    Flow {
        id: chips
        objectName: "courseRequirementChips"
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            objectName: "chosenSubjectChips"
            model: view.courses
            delegate: Rectangle {
                id: chip
                required property var modelData
                objectName: "chosenSubject_" + modelData.id
                implicitWidth: chipRow.implicitWidth + 20
                implicitHeight: 36
                radius: 8
                color: "transparent"
                border.width: 1
                border.color: "#9E9E9E"
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 8
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: chip.modelData.course_title || ""
                        color: Theme.onSurface
                    }
                    RoundButton {
                        id: removeButton
                        objectName: "removeSubject_" + chip.modelData.id
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        padding: 0
                        // The style's insets would shrink the black circle to a dot under the cross.
                        topInset: 0
                        bottomInset: 0
                        leftInset: 0
                        rightInset: 0
                        Accessible.name: "Remove " + (chip.modelData.course_title || "subject")
                        ButtonFocusRing { button: removeButton; radius: 14 }
                        background: Rectangle {
                            radius: 10
                            color: "black"
                        }
                        contentItem: MaterialIcon {
                            name: "close"
                            size: 14
                            color: "white"
                        }
                        onClicked: {
                            if (view.guidanceState)
                                view.guidanceState.deleteCourse(chip.modelData.id)
                        }
                    }
                }
            }
        }

        Item {
            // Centres the preferred subjects while there is no chip before them.
            width: view.courses.length === 0 ? Math.max(0, (chips.width - preferred.width) / 2 - chips.spacing) : 0
            height: 1
            visible: view.courses.length === 0
        }

        UserSubjects {
            id: preferred
            objectName: "guidanceUserSubjects"
            width: Math.min(measure.implicitWidth, chips.width)
            model: GuidancePages.preferredSubjects()
            onEditRequested: GuidancePages.editPreferredSubjects()
        }
    }
}
