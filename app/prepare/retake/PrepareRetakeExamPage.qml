import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/prepare-retake-exam-page": how many missed questions to revisit and the exam options; the
// exam opens above this page. The route argument is the RetakeExamDto.
PlatformLayout {
    id: page
    objectName: "prepareRetakeExamPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: pageState.subtitle
    maxWidth: 760

    PrepareRetakeExamController {
        id: pageState
        objectName: "prepareRetakeExamController"
        dto: page.routeArgument
    }

    Flickable {
        id: scroller
        objectName: "retakeScroller"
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
                text: "Set up your review"
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 12
                text: "Choose how many questions to revisit, then confirm your practice options."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            Rectangle {
                objectName: "reviewDetails"
                Layout.fillWidth: true
                Layout.bottomMargin: 10
                implicitHeight: details.implicitHeight + 40
                radius: 18
                color: Theme.surface
                border.width: 1
                border.color: Theme.outlineVariant
                ColumnLayout {
                    id: details
                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 10
                    Label {
                        Layout.fillWidth: true
                        text: "Review details"
                        font.pixelSize: 17
                        font.bold: true
                        color: Theme.onSurface
                    }
                    LabelText {
                        objectName: "subjectLine"
                        Layout.fillWidth: true
                        label: "Subject"
                        value: pageState.courseCode
                    }
                    LabelText {
                        objectName: "topicLine"
                        Layout.fillWidth: true
                        label: "Topic"
                        value: pageState.topicTitle
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Accessible.role: Accessible.Grouping
                        Accessible.name: pageState.selectedNumOfQuestions + " questions selected for review"
                        MaterialIcon {
                            name: "quiz"
                            color: Theme.primary500
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Questions to review"
                            color: Theme.onSurface
                        }
                        OutlinedDropdownButton {
                            objectName: "retakeCount"
                            Layout.preferredWidth: 80
                            items: pageState.countItems
                            value: pageState.selectedNumOfQuestions
                            onChosen: (value) => pageState.selectedNumOfQuestions = value
                        }
                    }
                }
            }
            PrepareExamComponent {
                objectName: "prepareExamComponent"
                Layout.fillWidth: true
                options: pageState.options
            }
        }
    }

    PrepareExamActionBar {
        id: actionBar
        objectName: "prepareExamActionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: "Start Exam"
        iconName: "replay"
        isLoading: pageState.loading
        hint: pageState.startHint
        actionEnabled: pageState.startHint.length === 0
        onPressed: pageState.start()
    }
}
