import QtQuick
import BrightPath.Exam

// One subject tab of the exam page: the current question of the subject, its progress line and
// the panel of question tiles. Everything it shows comes from the exam's controller.
Item {
    id: root
    objectName: "examCoursePage"

    required property ExamController controller
    required property int subjectIndex
}
