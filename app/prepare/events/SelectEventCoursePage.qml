import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/select-event-courses": a teacher's event (the route argument): its subjects, the participant's
// name and "Start exam", which replaces this page with the event exam.
PlatformLayout {
    id: page
    objectName: "selectEventCoursePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias chooser: chooserModel
    readonly property alias controller: pageState

    title: "Select Subject"
    subtitle: "Choose your subjects and confirm your display name"
    maxWidth: 760

    SelectEventCourseController {
        id: chooserModel
        objectName: "selectEventCourseController"
        event: page.routeArgument
    }
    SelectEventCoursePageController {
        id: pageState
        objectName: "selectEventCoursePageController"
        chooser: chooserModel
        page: page
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 12

            EventCourseChooser {
                Layout.fillWidth: true
                controller: chooserModel
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: "Participant details"
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }
            OutlinedTextField {
                objectName: "participantNameField"
                maximumLength: 100
                Layout.fillWidth: true
                label: "Name"
                maxLines: 1
                text: pageState.participantName
                onEdited: function (text) { pageState.participantName = text }
            }
            BrandElevatedButton {
                objectName: "startEventExamButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                label: "Start exam"
                iconName: "play_arrow"
                isLoading: pageState.loading
                onClicked: pageState.startExam()
            }
        }
    }
}
