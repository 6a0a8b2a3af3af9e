import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// Career Guide result: the departments the chosen subjects open, in answer order, each a card
// that opens on its summary; the school icon when there are none. "Finish" closes the page.
// Without a guidance state (the entry page has gone) it shows nothing.
GuidanceScreen {
    id: page
    objectName: "guidanceCareerDepartments"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null
    readonly property var departments: guidanceState ? guidanceState.departmentsOfferings : []

    title: "Career Guidance"
    heading: guidanceState ? GuidanceTexts.careerHeading(guidanceState.chosenSubjects, departments.length > 0) : ""
    stepCount: 1
    loadingState: guidanceState
    continueLabel: "Finish"
    onContinueRequested: Router.pop()

    MaterialIcon {
        objectName: "guidanceNoDepartmentIcon"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 50
        Layout.preferredHeight: 50
        visible: page.guidanceState !== null && page.departments.length === 0
        name: "school"
        size: 50
        color: Theme.primary500
    }

    Repeater {
        objectName: "guidanceCareerList"
        model: page.departments
        delegate: GuidanceCareerView {
            required property var modelData
            required property int index
            objectName: "careerView_" + index
            Layout.fillWidth: true
            department: modelData
        }
    }
}
