import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/prepare-topic-practice-page": ranges of each chosen topic's questions and the exam options;
// "Start topic practice" replaces this page with the exam. The route argument is the
// SelectPracticeTopicArg.
PlatformLayout {
    id: page
    objectName: "prepareTopicPracticePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: "Choose question ranges and confirm your practice settings"
    maxWidth: 1040

    PrepareTopicPracticePageController {
        id: pageState
        objectName: "prepareTopicPracticeController"
        arg: page.routeArgument
    }

    Flickable {
        id: scroller
        objectName: "topicPracticeScroller"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: actionBar.top
        contentWidth: width
        contentHeight: grid.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: grid
            width: scroller.width
            columns: scroller.width >= 760 ? 2 : 1
            columnSpacing: 20
            rowSpacing: 16
            TopicSelectors {
                objectName: "topicSelectors"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                controller: pageState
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

    PrepareExamActionBar {
        id: actionBar
        objectName: "prepareExamActionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: "Start topic practice"
        iconName: "play_arrow"
        hint: pageState.startHint
        actionEnabled: pageState.startHint.length === 0
        onPressed: pageState.start()
    }
}
