import QtQuick
import BrightPath.Core

// A page with one drop-down of three entries ("pageDropDown"): what a learner opens and then
// leaves with the page.
Item {
    objectName: "dropDownPage"
    OutlinedDropdownButton {
        objectName: "pageDropDown"
        x: 40
        y: 40
        width: 300
        hint: "Exam body"
        items: [{ value: "WAEC", label: "WAEC" }, { value: "NECO", label: "NECO" }, { value: "JAMB", label: "JAMB" }]
    }
}
