import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Career Guide result: the departments the chosen subjects open, in answer order, each a card
// that opens on its summary; the school icon when there are none. "Finish" closes the page.
// Without a guidance state (the entry page has gone) it shows nothing.
GcScreen {
    id: page
    objectName: "gcCareerDepartments"

    property var routeArgument
    property GcState gcState: routeArgument ? routeArgument : null
    readonly property var departments: gcState ? gcState.departmentsOfferings : []

    title: "Career Guidance"
    heading: gcState ? GcTexts.careerHeading(gcState.chosenSubjects, departments.length > 0) : ""
    stepCount: 1
    loadingState: gcState
    continueLabel: "Finish"
    onContinueRequested: Router.pop()

    MaterialIcon {
        objectName: "gcNoDepartmentIcon"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 50
        Layout.preferredHeight: 50
        visible: page.gcState !== null && page.departments.length === 0
        name: "school"
        size: 50
        color: Theme.primary500
    }

    Repeater {
        objectName: "gcCareerList"
        model: page.departments
        delegate: GcCareerView {
            required property var modelData
            required property int index
            objectName: "careerView_" + index
            Layout.fillWidth: true
            department: modelData
        }
    }
}
