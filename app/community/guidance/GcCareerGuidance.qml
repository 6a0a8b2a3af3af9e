import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Career Guide: the learner's four preferred subjects of the active package; continue asks which
// departments they open and, when the answer has been stored, opens the result page, but only
// while this step is still the page on top.
GcScreen {
    id: page
    objectName: "gcCareerGuidance"

    required property GcState gcState

    title: "Career Guidance"
    heading: "Select any subject of your choice"
    stepCount: 2
    loadingState: gcState
    onContinueRequested: controller.continueCareer()

    GetGcController {
        id: controller
        state: page.gcState
        onCareerDepartmentsReady: {
            if (GcPages.isTopPage(page))
                Router.pushPage(Qt.resolvedUrl("GcCareerDepartments.qml"), { "gcState": page.gcState })
        }
    }

    RequiredCourseView {
        objectName: "gcRequiredCourseView"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(page.windowWidth < 1024 ? 350 : 450, parent ? parent.width : 450)
        gcState: page.gcState
        courses: page.gcState ? page.gcState.chosenSubjects : []
        title: "Course"
    }
}
