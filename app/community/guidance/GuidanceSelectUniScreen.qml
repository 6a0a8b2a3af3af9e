import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// School Finder: an institution category and a department; continue asks which institutions of
// the category offer it and, when the answer has been stored, opens the result page, but only
// while this step is still the page on top.
GuidanceScreen {
    id: page
    objectName: "guidanceSelectUniScreen"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null
    property string lead: "Select any course of your choice"

    title: "School Finder"
    heading: GuidanceTexts.schoolFinderHeading(lead)
    stepCount: 2
    loadingState: guidanceState
    onContinueRequested: controller.continueSchoolFinder()

    GuidanceController {
        id: controller
        state: page.guidanceState
        onInstituteOfferingsReady: {
            if (GuidancePages.isTopPage(page))
                Router.push("/guidance-university-offering-page", page.guidanceState)
        }
    }

    AppDropDown {
        objectName: "guidanceCategoryChooser"
        Layout.fillWidth: true
        Layout.maximumWidth: 520
        Layout.alignment: Qt.AlignHCenter
        choices: page.guidanceState ? page.guidanceState.schoolCategories : []
        current: page.guidanceState ? page.guidanceState.schoolCategory : ""
        onChosen: (index) => {
            if (page.guidanceState)
                page.guidanceState.changeSchoolCategory(choices[index])
        }
    }
    Item {
        implicitHeight: 8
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
