import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A page whose buttons open one overlay of each kind that is not a dialog of DialogService: a
// menu ("pageMenu"), a drawer ("pageDrawer"), a sheet that closes only through its own button
// ("buttonsOnlySheet") and a sheet holding a drop-down ("dropDownSheet", its "sheetDropDown").
// Each button is named after its overlay with "Opener" ("pageMenuOpener", ...).
Item {
    id: page
    objectName: "overlaysPage"

    Column {
        x: 40
        y: 40
        spacing: 8
        Button {
            id: menuOpener
            objectName: "pageMenuOpener"
            text: "Menu"
            onClicked: pageMenu.open()
            Menu {
                id: pageMenu
                objectName: "pageMenu"
                y: menuOpener.height
                MenuItem { objectName: "pageMenuItem"; text: "Clear history" }
            }
        }
        Button {
            objectName: "pageDrawerOpener"
            text: "Drawer"
            onClicked: pageDrawer.open()
        }
        Button {
            objectName: "buttonsOnlySheetOpener"
            text: "Sheet"
            onClicked: buttonsOnlySheet.open()
        }
        Button {
            objectName: "dropDownSheetOpener"
            text: "Drop-down sheet"
            onClicked: dropDownSheet.open()
        }
    }

    Drawer {
        id: pageDrawer
        objectName: "pageDrawer"
        width: 240
        height: page.height
        focus: true
        Button { objectName: "pageDrawerButton"; text: "Entry"; focus: true }
    }
    Popup {
        id: buttonsOnlySheet
        objectName: "buttonsOnlySheet"
        anchors.centerIn: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.NoAutoClose
        Button { objectName: "buttonsOnlySheetClose"; text: "Close"; focus: true; onClicked: buttonsOnlySheet.close() }
    }
    Popup {
        id: dropDownSheet
        objectName: "dropDownSheet"
        anchors.centerIn: Overlay.overlay
        width: 320
        height: 200
        modal: true
        focus: true
        OutlinedDropdownButton {
            objectName: "sheetDropDown"
            width: 280
            focus: true
            hint: "Exam body"
            items: [{ value: "WAEC", label: "WAEC" }, { value: "NECO", label: "NECO" }]
        }
    }
}
