import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Career Guide: the learner's four preferred subjects of the active package; continue asks which
// departments they open and, when the answer has been stored, opens the result page, but only
// while this step is still the page on top.
GuidanceScreen {
    id: page
    objectName: "careerGuidance"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null

    title: "Career Guidance"
    heading: "Select any subject of your choice"
    stepCount: 2
    loadingState: guidanceState
    onContinueRequested: controller.continueCareer()

    GuidanceController {
        id: controller
        state: page.guidanceState
        onCareerDepartmentsReady: {
            if (GuidancePages.isTopPage(page))
                Router.push("/guidance-career-departments-page", page.guidanceState)
        }
    }

    // The subjects stand in a centred box 350 wide below a 1024-pixel window, else 450.
    Item {
        Layout.fillWidth: true
        implicitHeight: courseView.implicitHeight
        RequiredCourseView {
            id: courseView
            objectName: "guidanceRequiredCourseView"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, page.windowWidth < 1024 ? 350 : 450)
            guidanceState: page.guidanceState
            courses: page.guidanceState ? page.guidanceState.chosenSubjects : []
            title: "Course"
        }
    }
}
