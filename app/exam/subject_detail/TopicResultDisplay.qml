import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The result of one subject per syllabus topic: time, score and percentage of each topic the
// subject's questions touched, titled from the subject's topic list.
ColumnLayout {
    id: root
    objectName: "topicResultDisplay"

    // The exam and the subject (a QVariant holding SubjectResultDetailArgs).
    property var argument
    readonly property alias table: table
    readonly property bool wideWindow: Responsive.isDesktop(WindowWidth.value)

    spacing: 8

    TopicResultTable {
        id: table
        argument: root.argument
    }

    Label {
        objectName: "topicAssessmentHeading"
        Layout.fillWidth: true
        text: "Assessment by Topic"
        font.pointSize: root.wideWindow ? 18 : 14
        font.bold: true
        color: Theme.dark ? App.partner.primary200 : (root.wideWindow ? App.partner.primary800 : App.partner.primary500)
        wrapMode: Text.Wrap
    }
    Label {
        objectName: "topicAssessmentSubheading"
        Layout.fillWidth: true
        visible: root.wideWindow
        text: "Here is your strength on different topics"
        font.pointSize: 12
        font.weight: Font.DemiBold
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.7)
        wrapMode: Text.Wrap
    }
    Loading {
        objectName: "topicLoading"
        Layout.fillWidth: true
        compact: true
        visible: table.loading
    }
    AssessmentTable {
        objectName: "topicAssessmentTable"
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: !table.loading
        rows: table.rows
    }
}
