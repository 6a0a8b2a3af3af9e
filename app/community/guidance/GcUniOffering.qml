import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// School Finder result: the institutions of the chosen category that offer the chosen
// department, in answer order; the school icon when there are none. "Finish" closes the page.
// Without a guidance state (the entry page has gone) it shows nothing.
GcScreen {
    id: page
    objectName: "gcUniOffering"

    required property GcState gcState
    readonly property var offerings: gcState ? gcState.instituteOfferings : []
    readonly property string departmentName: gcState && gcState.selectedDepartment.name ? gcState.selectedDepartment.name : ""

    title: "School Finder"
    heading: gcState ? GcTexts.offeringHeading(gcState.schoolCategory, departmentName, offerings.length > 0) : ""
    stepCount: 1
    loadingState: gcState
    continueLabel: "Finish"
    continueAction: function() { Router.pop() }

    MaterialIcon {
        objectName: "gcNoOfferingIcon"
        Layout.alignment: Qt.AlignHCenter
        visible: page.gcState !== null && page.offerings.length === 0
        name: "school"
        size: 50
        color: Theme.primary500
    }

    Repeater {
        objectName: "gcOfferings"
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
