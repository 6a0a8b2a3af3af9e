import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare
import BrightPath.Community

// "select-challenge-courses": the papers of a live challenge (the route argument) to choose from,
// then "Start challenge", which replaces this page with the challenge exam.
PlatformLayout {
    id: page
    objectName: "selectChallengeCoursesPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias chooser: chooserModel
    readonly property alias controller: pageState

    title: "Select Subject"
    subtitle: "Build your challenge exam lineup"
    maxWidth: 760

    SelectEventCourseController {
        id: chooserModel
        objectName: "selectEventCourseController"
    }
    SelectChallengeCoursesController {
        id: pageState
        objectName: "selectChallengeCoursesController"
        event: page.routeArgument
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
            BrandElevatedButton {
                objectName: "startChallengeButton"
                Layout.fillWidth: true
                Layout.topMargin: 12
                label: "Start challenge"
                iconName: "play_arrow"
                isLoading: pageState.loading
                onClicked: pageState.startChallenge()
            }
        }
    }
}
