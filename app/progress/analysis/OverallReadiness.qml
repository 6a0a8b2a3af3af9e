import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable type property

// "Readiness statistics" of one exam content over the learner's chosen subjects; pushed directly
// with the exam content's id.
PlatformLayout {
    id: page
    objectName: "overallReadinessPage"

    property int examContentId: 0
    readonly property alias controller: readiness

    title: "Readiness statistics"
    subtitle: "See how accuracy and practice coverage shape your estimate"
    maxWidth: 960

    OverallReadinessController {
        id: readiness
        objectName: "overallReadinessController"
        examContentId: page.examContentId
    }

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        AsyncStateMessage {
            objectName: "readinessError"
            anchors.fill: parent
            visible: !readiness.loading && readiness.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: "Unable to calculate readiness"
            message: readiness.errorText
            actionLabel: "Try again"
            action: function() { readiness.retry() }
        }
        AsyncStateMessage {
            objectName: "readinessLoading"
            anchors.fill: parent
            visible: readiness.loading
            type: AsyncStateMessage.Type.Loading
            title: "Calculating your readiness"
        }
        AsyncStateMessage {
            objectName: "readinessEmpty"
            anchors.fill: parent
            visible: !readiness.loading && readiness.errorText.length === 0 && readiness.empty
            type: AsyncStateMessage.Type.Empty
            title: "No readiness data yet"
            message: "Select subjects and complete some practice questions to build your readiness estimate."
        }

        Flickable {
            id: scroller
            objectName: "readinessScroller"
            anchors.fill: parent
            visible: !readiness.loading && readiness.errorText.length === 0 && !readiness.empty
            contentWidth: width
            contentHeight: content.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                width: scroller.width
                spacing: 20

                ReadinessOverview {
                    objectName: "overallOverview"
                    width: parent.width
                    title: "Overall readiness"
                    accuracy: readiness.accuracy
                    coverage: readiness.coverage
                    attempts: readiness.attempts
                }
                ReadinessSubjectList {
                    objectName: "readinessSubjects"
                    width: parent.width
                    model: readiness.subjects
                }
                OutlinedActionButton {
                    objectName: "backToStudyButton"
                    label: "Back to study"
                    iconName: "menu_book"
                    onClicked: if (Router.canPop()) Router.pop()
                }
            }
        }
    }
}
