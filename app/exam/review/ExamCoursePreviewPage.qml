import QtQuick
import BrightPath.Core
import BrightPath.Exam

// "/exam-course-preview-page": "Review Exam" of one saved subject, question by question.
PlatformLayout {
    id: page
    objectName: "examCoursePreviewPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Review Exam"
    subtitle: pageState.subtitle
    maxWidth: 960

    ExamCoursePreviewController {
        id: pageState
        objectName: "examCoursePreviewController"
        argument: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "examCoursePreviewState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0 || !pageState.controller
        type: pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Loading
        title: pageState.errorText.length > 0 ? "Unable to load review" : "Loading question review"
        message: pageState.errorText
        actionLabel: pageState.errorText.length > 0 && pageState.canRetry ? "Try again" : ""
        action: pageState.errorText.length > 0 && pageState.canRetry ? function() { pageState.retry() } : null
    }

    Loader {
        objectName: "examCoursePreviewBody"
        anchors.fill: parent
        active: !pageState.loading && pageState.errorText.length === 0 && pageState.controller !== null
        // The page is made by the router, whose context a bound component cannot be made in;
        // the body reads the page's state by id.
        // qmllint disable unqualified
        sourceComponent: ExamCoursePreviewBody {
            controller: pageState.controller
            subjectIndex: 0
        }
        // qmllint enable unqualified
    }
}
