import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// "/preview-bookmarked-question-page": a saved bookmark's question read from the installed
// content and shown read-only; loading, failed ("Try again"), not found, or the question.
PlatformLayout {
    id: page
    objectName: "previewBookmarkedQuestion"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Preview Question"
    subtitle: pageState.subtitle
    maxWidth: 900

    PreviewBookmarkController {
        id: pageState
        objectName: "previewBookmarkController"
        bookmark: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "previewBookmarkState"
        anchors.fill: parent
        visible: !pageState.found
        type: pageState.loading ? AsyncStateMessage.Type.Loading
            : (pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Opening saved question"
            : (pageState.errorText.length > 0 ? "Question unavailable" : "Saved question not found")
        message: pageState.loading ? ""
            : (pageState.errorText.length > 0 ? pageState.errorText
               : "This question may no longer be included in the installed exam content.")
        actionLabel: !pageState.loading && pageState.errorText.length > 0 ? "Try again" : ""
        action: !pageState.loading && pageState.errorText.length > 0 ? function() { pageState.retry() } : null
    }

    Loader {
        objectName: "bookmarkPreview"
        anchors.fill: parent
        active: pageState.found
        // The page is made by the router, whose context a bound component cannot be made in;
        // the preview reads the page's state by id.
        // qmllint disable unqualified
        sourceComponent: QuestionPreview {
            course: pageState.course
            paper: pageState.paper
            question: pageState.question
            fallbackExamContentId: pageState.examContentId
        }
        // qmllint enable unqualified
    }
}
