import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/prepare-theory-exam-page": the chosen theory subject, the exam timer, and "Start theory exam",
// which loads the questions and replaces this page with the theory exam. The route argument is
// the ExamPrepareDto.
PlatformLayout {
    id: page
    objectName: "prepareTheoryExamPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Prepare Exam"
    subtitle: "Review your theory subjects and answer settings"
    maxWidth: 1040

    PrepareTheoryExamPageController {
        id: pageState
        objectName: "prepareTheoryExamPageController"
        dto: page.routeArgument
    }

    Flickable {
        id: scroller
        objectName: "prepareTheoryScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: actionBar.top
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 6
            Label {
                Layout.fillWidth: true
                Layout.topMargin: 12
                text: "Ready for theory practice?"
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                text: "Confirm the selected subjects before loading the questions."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            AlertMessage {
                objectName: "prepareTheoryError"
                visible: pageState.errorText.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                type: AlertMessage.Type.Danger
                message: pageState.errorText
            }
            BrandOutlinedButton {
                objectName: "prepareTheoryRetry"
                visible: pageState.errorText.length > 0
                Layout.bottomMargin: 8
                label: "Try again"
                onClicked: pageState.retry()
            }
            GridLayout {
                Layout.fillWidth: true
                columns: scroller.width >= 760 ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16
                ExamSubjectSummary {
                    objectName: "theorySubjectSummary"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    subjects: pageState.summary
                    totalQuestions: pageState.totalQuestions
                }
                PrepareExamComponent {
                    objectName: "theoryExamOptions"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    options: pageState.options
                    timerOnly: true
                }
            }
        }
    }

    PrepareExamActionBar {
        id: actionBar
        objectName: "prepareTheoryActionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: pageState.loading ? "Preparing theory exam" : "Start theory exam"
        iconName: "play_arrow"
        isLoading: pageState.loading
        hint: pageState.startHint
        actionEnabled: pageState.startHint.length === 0
        onPressed: pageState.start()
    }
}
