import QtQuick
import BrightPath.Core
import BrightPath.Prepare

// "/list-theory-courses-page": the subjects with theory questions (the learner's own first); a tap runs the
// caller's callback (ListCourseDetail, the route argument) with the subject.
PlatformLayout {
    id: page
    objectName: "listTheoryCoursesPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: "Choose a subject with available theory questions"
    maxWidth: 960

    ListCoursesController {
        id: pageState
        objectName: "listCoursesController"
        theory: true
        detail: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "coursesLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading theory subjects"
    }
    AsyncStateMessage {
        objectName: "coursesError"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load subjects"
        message: pageState.errorText
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }
    AsyncStateMessage {
        objectName: "coursesEmpty"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.count === 0
        type: AsyncStateMessage.Type.Empty
        title: "No theory subjects available"
        message: "No subjects with theory questions were found."
    }
    CourseGrid {
        objectName: "courseGrid"
        anchors.fill: parent
        anchors.topMargin: 8
        visible: !pageState.loading && pageState.count > 0
        controller: pageState
        tileHeight: 128
    }
}
