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
        visible: pageState.loading || pageState.courses.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : AsyncStateMessage.Type.Empty
        title: pageState.loading ? "Loading subjects" : "No study subjects available"
    }

    CourseWrap {
        anchors.fill: parent
        visible: !pageState.loading && pageState.courses.count > 0
        model: pageState.courses
        onCourseChosen: (row, tile) => pageState.open(row, page)
    }
}
