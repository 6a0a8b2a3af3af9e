import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The assessment of a theory result: a heading and a one-row table of the exam's time, answered
// questions out of all, and the percentage with one decimal.
//     TopicResultDisplayTheory { width: parent.width; result: theoryResult } // a TheoryExamResult
ColumnLayout {
    id: root
    objectName: "topicResultDisplayTheory"

    // The theory result (a QVariant holding a TheoryExamResult).
    property var result
    readonly property alias row: row
    readonly property bool wideWindow: Responsive.isDesktop(WindowWidth.value)

    spacing: 8

    TheoryResultRow {
        id: row
        result: root.result
    }

    Label {
        objectName: "theoryAssessmentHeading"
        Layout.fillWidth: true
        text: root.wideWindow ? "Assessment by Subject" : "Assessment"
        font.pointSize: root.wideWindow ? 18 : 14
        font.bold: true
        color: Theme.dark ? App.partner.primary200 : (root.wideWindow ? App.partner.primary800 : App.partner.primary500)
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "theoryAssessmentSubheading"
        Layout.fillWidth: true
        visible: root.wideWindow
        text: "Here is your strength on different " + row.courseCode
        textFormat: Text.PlainText
        font.pointSize: 12
        font.weight: Font.DemiBold
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.7)
        wrapMode: Text.Wrap
    }
    AssessmentTable {
        objectName: "theoryAssessmentTable"
        Layout.fillWidth: true
        Layout.topMargin: 4
        rows: [["Time", "Attempts", "Percent (%)"], [row.timeText, row.attemptsText, row.percentText]]
    }
}
