import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Prepare

// "/prepare-theory-topic-practice-page": ranges of each chosen topic's theory questions;
// "Continue to theory setup" hands exactly those questions to the theory set-up page, which shows
// the exam options. The route argument is the SelectPracticeTopicArg.
PlatformLayout {
    id: page
    objectName: "prepareTheoryTopicPracticePage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: "Choose question ranges for your theory practice"
    maxWidth: 1040

    PrepareTheoryTopicPracticePageController {
        id: pageState
        objectName: "prepareTheoryTopicPracticeController"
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
        contentHeight: selectors.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        TopicSelectors {
            id: selectors
            objectName: "topicSelectors"
            width: scroller.width
            controller: pageState
        }
    }

    PrepareExamActionBar {
        id: actionBar
        objectName: "prepareExamActionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        label: "Continue to theory setup"
        iconName: "arrow_forward"
        onPressed: pageState.start()
    }
}
