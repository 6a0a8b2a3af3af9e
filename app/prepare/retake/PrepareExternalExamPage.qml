import QtQuick
import BrightPath.Prepare

// The set-up of an exam of questions fetched from the content server: the same page as "Prepare
// Exam" over an ExamPrepareDto (routeArgument) whose subject already carries its questions, so
// "Start exam" loads nothing and replaces this page with the exam.
PrepareExamPage {
    objectName: "prepareExternalExamPage"
}
