import QtQuick
import BrightPath.Core
import BrightPath.Prepare

// "/list-courses-grid-page" (a ListCourseDetail): the subjects of an exam content as tiles.
PlatformLayout {
    id: page
    objectName: "listCoursesGridPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: pageState.subtitle
    maxWidth: 960

    CoursesGridController {
        id: pageState
        objectName: "coursesGridController"
        detail: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "coursesGridState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0 || pageState.courses.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : (pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Loading subjects" : (pageState.errorText.length > 0 ? "" : "No study subjects available")
        // A failed read shows the shared "could not load" message.
        actionLabel: !pageState.loading && pageState.errorText.length > 0 ? "Try again" : ""
        action: !pageState.loading && pageState.errorText.length > 0 ? function() { pageState.retry() } : null
    }

    CourseWrap {
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.courses.count > 0
        model: pageState.courses
        onCourseChosen: (row, tile) => pageState.open(row, page)
    }
}
