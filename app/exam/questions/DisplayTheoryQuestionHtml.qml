import QtQuick
import BrightPath.Exam

// The HTML of a theory question (or its model answer) with the content images of its paper: the
// theory question's course_session_id and the subject's exam content. An empty text takes no room.
DisplayQuestionHtml {
    id: root
    objectName: "displayTheoryQuestionHtml"
    property int examContentId
    property int courseSessionId

    imageRule: QuestionImageRule {
        examContentId: root.examContentId
        courseSessionId: root.courseSessionId
    }
}
