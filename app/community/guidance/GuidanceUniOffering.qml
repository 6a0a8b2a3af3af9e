import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// School Finder result: the institutions of the chosen category that offer the chosen
// department, in answer order; the school icon when there are none. "Finish" closes the page.
// Without a guidance state (the entry page has gone) it shows nothing.
GuidanceScreen {
    id: page
    objectName: "guidanceUniOffering"

    property var routeArgument
    property GuidanceState guidanceState: routeArgument ? routeArgument : null
    // The chosen department's name (an empty text when none is chosen).
    function nameOf(record: var): string {
        return record && record.name ? record.name : ""
    }
    readonly property var offerings: guidanceState ? guidanceState.instituteOfferings : []
    readonly property string departmentName: guidanceState ? page.nameOf(guidanceState.selectedDepartment) : ""

    title: "School Finder"
    heading: guidanceState ? GuidanceTexts.offeringHeading(guidanceState.schoolCategory, departmentName, offerings.length > 0) : ""
    stepCount: 1
    loadingState: guidanceState
    continueLabel: "Finish"
    onContinueRequested: Router.pop()

    MaterialIcon {
        objectName: "guidanceNoOfferingIcon"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 50
        Layout.preferredHeight: 50
        visible: page.guidanceState !== null && page.offerings.length === 0
        name: "school"
        size: 50
        color: Theme.primary500
    }

    Repeater {
        objectName: "guidanceOfferings"
        model: page.offerings
        delegate: UniOfferingView {
            required property var modelData
            required property int index
            objectName: "uniOffering_" + index
            Layout.fillWidth: true
            offering: modelData
        }
    }
}
