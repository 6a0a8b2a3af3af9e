import QtQuick
import QtQuick.Layouts
import BrightPath.Progress

// The report's four figures: questions, study time, accuracy and readiness; two columns from 460
// pixels.
GridLayout {
    id: metrics
    required property ProgressReportPageController controller
    objectName: "reportMetrics"
    columns: width >= 460 ? 2 : 1
    columnSpacing: 12
    rowSpacing: 12
    ReportMetricCard {
        objectName: "metricQuestions"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        title: "Questions"
        value: metrics.controller.questionsText
    }
    ReportMetricCard {
        objectName: "metricStudyTime"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        title: "Study time"
        value: metrics.controller.studyTimeText
    }
    ReportMetricCard {
        objectName: "metricAccuracy"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        title: "Accuracy"
        value: metrics.controller.accuracyText
        note: metrics.controller.accuracyMovement
    }
    ReportMetricCard {
        objectName: "metricReadiness"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        title: "Readiness"
        value: metrics.controller.readinessText
        note: metrics.controller.readinessMovement
    }
}
