pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "Theory Review": a stored theory result question by question, read-only, with the result
// overview opened by itself once the questions show. A result still waiting for its marks can be
// marked from the overview.
PlatformLayout {
    id: page
    objectName: "theoryExamPreviewPage"
    property string routeName
    property string pageName
    // The stored TheoryExamResult.
    property var routeArgument
    property var result: routeArgument
    readonly property alias preview: previewState
    readonly property TheoryExamController controller: previewState.controller
    readonly property alias pagesView: pages

    title: "Theory Review"
    subtitle: previewState.courseCode
    maxWidth: 960

    TheoryExamPreviewController {
        id: previewState
        objectName: "theoryExamPreviewController"
        result: page.result
        // The overview opens once the loaded page has been drawn.
        onLoaded: overviewTimer.start()
    }
    Timer {
        id: overviewTimer
        interval: 0
        onTriggered: if (page.controller) page.controller.showOverview()
    }

    AsyncStateMessage {
        objectName: "theoryReviewLoading"
        anchors.fill: parent
        visible: previewState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading theory review"
    }
    AsyncStateMessage {
        objectName: "theoryReviewError"
        anchors.fill: parent
        visible: previewState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load theory review"
        message: previewState.errorText
        actionLabel: "Try again"
        action: function () { previewState.retry() }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: page.controller !== null
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Label {
                objectName: "theoryReviewPosition"
                Layout.fillWidth: true
                text: page.controller ? page.controller.positionText : ""
                font.bold: true
                color: Theme.onSurface
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: pages
                objectName: "theoryReviewPages"
                anchors.fill: parent
                orientation: ListView.Horizontal
                interactive: false
                clip: true
                cacheBuffer: 0
                model: page.controller ? page.controller.questions : null
                delegate: TheoryQuestionHolder {
                    required property int index
                    required property string questionHtml
                    required property int courseSessionId
                    required property bool hasActivity
                    required property real score
                    required property string attempt
                    required property bool answered
                    required property string comment
                    required property string answerHtml
                    required property string videoLink
                    required property int questionNo
                    width: pages.width
                    height: pages.height
                    controller: page.controller
                    questionIndex: index
                    promptHtml: questionHtml
                    paperId: courseSessionId
                    marked: hasActivity
                    mark: score
                    answerText: attempt
                    hasAnswer: answered
                    examinerComment: comment
                    suggestedHtml: answerHtml
                    videoUrl: videoLink
                    number: questionNo
                }
                NumberAnimation {
                    id: moveAnimation
                    target: pages
                    property: "contentX"
                    duration: 400
                    easing.type: Easing.InQuad
                }
                Connections {
                    target: page.controller
                    function onCurrentIndexChanged() {
                        moveAnimation.stop()
                        moveAnimation.to = page.controller.currentIndex * pages.width + pages.originX
                        moveAnimation.start()
                    }
                }
            }

            ExamActionButtons {
                objectName: "theoryReviewActionButtons"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                review: true
                onPrevious: if (page.controller) page.controller.previousPage()
                onNext: if (page.controller) page.controller.nextPage()
                onSubmit: if (page.controller) page.controller.showOverview()
            }
        }
    }
}
