import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// School Finder: an institution category and a department; continue asks which institutions of
// the category offer it and, when the answer has been stored, opens the result page, but only
// while this step is still the page on top.
GcScreen {
    id: page
    objectName: "gcSelectUniScreen"

    property var routeArgument
    property GcState gcState: routeArgument ? routeArgument : null
    property string lead: "Select any course of your choice"

    title: "School Finder"
    heading: GcTexts.schoolFinderHeading(lead)
    stepCount: 2
    loadingState: gcState
    onContinueRequested: controller.continueSchoolFinder()

    GetGcController {
        id: controller
        state: page.gcState
        onInstituteOfferingsReady: {
            if (GcPages.isTopPage(page))
                Router.push("/guidance-university-offering-page", page.gcState)
        }
    }

    AppDropDown {
        objectName: "gcCategoryChooser"
        Layout.fillWidth: true
        Layout.maximumWidth: 520
        Layout.alignment: Qt.AlignHCenter
        choices: page.gcState ? page.gcState.schoolCategories : []
        current: page.gcState ? page.gcState.schoolCategory : ""
        onChosen: (index) => {
            if (page.gcState)
                page.gcState.changeSchoolCategory(choices[index])
        }
    }
    Item {
        implicitHeight: 8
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
