import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Department Guidance: pick a department; continue asks for its detail and, when the answer has
// been stored, opens the detail page, but only while this step is still the page on top.
GcScreen {
    id: page
    objectName: "gcDepartmentGuidanceScreen"

    property var routeArgument
    property GcState gcState: routeArgument ? routeArgument : null

    title: "Department Guidance"
    heading: "Select any course of your choice"
    stepCount: 2
    loadingState: gcState
    onContinueRequested: controller.continueDepartmentGuidance()

    GetGcController {
        id: controller
        state: page.gcState
        onDepartmentInfoReady: {
            if (GcPages.isTopPage(page))
                Router.push("/guidance-department-info-page", page.gcState)
        }
    }

    GcDepartmentFilter {
        objectName: "gcDepartmentFilter"
        Layout.fillWidth: true
        departments: page.gcState ? page.gcState.allDepartments : []
        selected: page.gcState ? page.gcState.selectedDepartment : ({})
        onChosen: (departmentId) => {
            if (page.gcState)
                page.gcState.select(departmentId)
        }
    }
}
