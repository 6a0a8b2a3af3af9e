import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Progress
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable unqualified type

// "course-performance-page" (a CoursePerformanceDto): how the learner does in each subject of one
// exam content, the chosen subjects first; a card opens the subject's topics.
PlatformLayout {
    id: page
    objectName: "coursePerformancePage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: performance

    title: "Performance Analysis"
    subtitle: "Understand your progress across subjects"
    maxWidth: 960
    floatingActionButton: readinessButton

    CoursePerformanceController {
        id: performance
        objectName: "coursePerformanceController"
        argument: page.routeArgument
    }
    StackView.onActivated: performance.pageShown()

    Component {
        id: readinessButton
        ExtendedFab {
            objectName: "viewReadinessButton"
            iconName: "insights"
            label: "View readiness"
            tip: "View your overall readiness"
            onClicked: performance.viewReadiness()
        }
    }

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        AsyncStateMessage {
            objectName: "performanceError"
            anchors.fill: parent
            visible: !performance.loading && performance.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: "Unable to analyze performance"
            message: performance.errorText
            actionLabel: "Try again"
            action: function() { performance.retry() }
        }
        AsyncStateMessage {
            objectName: "performanceLoading"
            anchors.fill: parent
            visible: performance.loading
            type: AsyncStateMessage.Type.Loading
            title: "Analyzing subject performance"
        }
        AsyncStateMessage {
            objectName: "performanceEmpty"
            anchors.fill: parent
            visible: !performance.loading && performance.errorText.length === 0 && performance.empty
            type: AsyncStateMessage.Type.Empty
            title: "No subject performance yet"
            message: "Complete some practice questions to build your performance analysis."
        }

        Flickable {
            id: scroller
            objectName: "performanceScroller"
            anchors.fill: parent
            visible: !performance.loading && performance.errorText.length === 0 && !performance.empty
            contentWidth: width
            contentHeight: content.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                width: scroller.width
                spacing: 16

                PerformanceSummary {
                    objectName: "subjectOverview"
                    width: parent.width
                    title: "Your subject overview"
                    subtitle: "Score shows correct answers across available questions. Coverage shows how much you have attempted."
                    attempts: performance.totalAttempts
                    correct: performance.totalCorrect
                    questions: performance.totalQuestions
                }

                SectionHeader {
                    objectName: "mySubjectsHeader"
                    visible: performance.userCourses.count > 0
                    title: "My Subjects"
                    subtitle: performance.userSubtitle
                }
                PerformanceCardGrid {
                    objectName: "mySubjectsGrid"
                    visible: performance.userCourses.count > 0
                    width: parent.width
                    model: performance.userCourses
                    cardName: "subjectCard"
                    onOpened: function(row) { performance.openCourse(true, row) }
                }

                SectionHeader {
                    objectName: "otherSubjectsHeader"
                    visible: performance.otherCourses.count > 0
                    title: "Other Subjects"
                    subtitle: "Explore performance for other available subjects"
                }
                PerformanceCardGrid {
                    objectName: "otherSubjectsGrid"
                    visible: performance.otherCourses.count > 0
                    width: parent.width
                    model: performance.otherCourses
                    cardName: "subjectCard"
                    onOpened: function(row) { performance.openCourse(false, row) }
                }

                // Room for the floating button.
                Item { width: 1; height: 96 }
            }
        }
    }

    component SectionHeader: Column {
        property string title
        property string subtitle
        width: parent ? parent.width : 0
        spacing: 2
        Label {
            text: parent.title
            textFormat: Text.PlainText
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
        Label {
            objectName: "sectionSubtitle"
            width: parent.width
            text: parent.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
