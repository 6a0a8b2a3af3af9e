import QtQuick
import BrightPath.Core
import BrightPath.Exam
import BrightPath.Prepare

// "/search-question-preview-page" (a QuestionSearchResult of a question): the question read-only
// with its options, answer and explanation; "Bookmark" and "Report question" in the app bar.
PlatformLayout {
    id: page
    objectName: "searchQuestionPreviewPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: preview

    title: "Question"
    subtitle: preview.subtitle
    maxWidth: 960
    actions: pageActions.component

    PageActions {
        id: pageActions
        firstName: "bookmarkQuestion"
        firstIcon: "bookmark_border"
        firstTooltip: "Bookmark"
        secondName: "reportQuestion"
        secondIcon: "report"
        secondTooltip: "Report question"
        onTriggered: (name) => name === "bookmarkQuestion" ? preview.bookmark() : preview.report()
    }

    SearchQuestionPreviewController {
        id: preview
        objectName: "searchQuestionPreviewController"
        result: page.routeArgument
    }

    QuestionPreview {
        anchors.fill: parent
        course: preview.course
        paper: preview.paper
        question: preview.question
        fallbackExamContentId: preview.examContentId
    }
}
