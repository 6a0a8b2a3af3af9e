import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/prepare-exam-page": what was chosen, the exam options, and "Start exam", which loads the
// questions and replaces this page with the exam. The route argument is the ExamPrepareDto.
PlatformLayout {
    id: page
    objectName: "prepareExamPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Prepare Exam"
    subtitle: "Review your setup before you begin"
    maxWidth: 1040

    PrepareExamPageController {
        id: pageState
        objectName: "prepareExamPageController"
        dto: page.routeArgument
    }

    Flickable {
        id: scroller
        objectName: "prepareScroller"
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
                text: "Ready when you are"
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                text: "Confirm the exam details and choose how you want to answer."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            AlertMessage {
                objectName: "prepareError"
                visible: pageState.errorText.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                type: AlertMessage.Type.Danger
                message: pageState.errorText
            }
            BrandOutlinedButton {
                objectName: "prepareRetry"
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
                    objectName: "examSubjectSummary"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    subjects: pageState.summary
                    totalQuestions: pageState.totalQuestions
                }
                PrepareExamComponent {
                    objectName: "prepareExamComponent"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    options: pageState.options
                }
            }
        }
    }

    PrepareExamActionBar {
        id: actionBar
        objectName: "prepareExamActionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: pageState.loading ? "Preparing exam" : "Start exam"
        iconName: "play_arrow"
        isLoading: pageState.loading
        hint: pageState.startHint
        actionEnabled: pageState.startHint.length === 0
        onPressed: pageState.start()
    }
}
