pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/select-theory-exam-course-page": the subjects of an exam content (the route argument, its id)
// that have theory questions; a subject opens its dialog of paper and number of questions.
PlatformLayout {
    id: page
    objectName: "selectTheoryExamCoursePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: subjects
    readonly property alias dialog: subjectDialog

    title: "Select Subject Sessions"
    subtitle: "Choose a subject, session and number of theory questions"
    maxWidth: 760

    SelectTheoryExamCourseController {
        id: subjects
        objectName: "selectTheoryExamCourseController"
        examContentId: page.routeArgument === undefined ? 0 : page.routeArgument
        onDialogRequested: subjectDialog.open()
    }

    SelectTheoryExamCourseDialog {
        id: subjectDialog
        controller: subjects
    }

    AsyncStateMessage {
        objectName: "theorySubjectsLoading"
        anchors.fill: parent
        visible: subjects.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading theory subjects"
    }
    AsyncStateMessage {
        objectName: "theorySubjectsError"
        anchors.fill: parent
        visible: !subjects.loading && subjects.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load theory subjects"
        message: subjects.errorText
        actionLabel: "Try again"
        action: function() { subjects.retry() }
    }
    AsyncStateMessage {
        objectName: "theorySubjectsEmpty"
        anchors.fill: parent
        visible: !subjects.loading && subjects.errorText.length === 0 && subjects.empty
        type: AsyncStateMessage.Type.Empty
        title: "No theory subjects available"
        message: "Theory questions are not available for this exam content yet."
    }

    ListView {
        id: list
        objectName: "theorySubjectList"
        anchors.fill: parent
        anchors.topMargin: 12
        visible: !subjects.loading && subjects.errorText.length === 0 && !subjects.empty
        model: subjects.courseList
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: CourseNavigationTile {
            id: tile
            required property int index
            required property var model
            objectName: "theorySubjectTile_" + tile.model.courseCode
            width: ListView.view.width
            courseCode: tile.model.courseCode
            courseTitle: tile.model.courseTitle
            supportingText: tile.model.supportingText
            onClicked: subjects.openSubject(tile.index)
        }
    }
}
