import QtQuick
import QtQuick.Controls

// A dialog with drop-down lists in it. In Qt 6.4 a modal dialog keeps the wheel from every popup
// above it, so a drop-down's long list could not be scrolled. This one is not modal: its dimmer
// blocks the page instead (presses, the wheel and the hover stop on it, and a press on it closes
// the dialog as a press outside a modal one does).
Dialog {
    id: dialog
    modal: false
    dim: true
    Overlay.modeless: DialogVeil {
        MouseArea {
            objectName: "dialogDimmer"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }
}
