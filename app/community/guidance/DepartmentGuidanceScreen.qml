import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Department Guidance: pick a department; continue asks for its detail and, when the answer has
// been stored, opens the detail page, but only while this step is still the page on top.
GuidanceScreen {
    id: page
    objectName: "departmentGuidanceScreen"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null

    title: "Department Guidance"
    heading: "Select any course of your choice"
    stepCount: 2
    loadingState: guidanceState
    onContinueRequested: controller.continueDepartmentGuidance()

    GuidanceController {
        id: controller
        state: page.guidanceState
        onDepartmentInfoReady: {
            if (GuidancePages.isTopPage(page))
                Router.push("/guidance-department-info-page", page.guidanceState)
        }
    }

    GuidanceDepartmentFilter {
        objectName: "guidanceDepartmentFilter"
        Layout.fillWidth: true
        departments: page.guidanceState ? page.guidanceState.allDepartments : []
        selected: page.guidanceState ? page.guidanceState.selectedDepartment : ({})
        onChosen: (departmentId) => {
            if (page.guidanceState)
                page.guidanceState.select(departmentId)
        }
    }
}
