import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Content

// "Check for Updates": checks the active package's subjects for newer versions on offer; shows a
// busy indicator in place of its label while the check runs.
Button {
    id: button
    objectName: "updateCheckerButton"
    readonly property alias checker: checkerState

    UpdateCheckerButtonState {
        id: checkerState
    }

    text: checkerState.busy ? "" : UpdateOfferService.buttonText
    enabled: !checkerState.busy
    highlighted: true
    Material.background: Theme.primary
    Material.foreground: Theme.onPrimary
    implicitWidth: Math.max(implicitContentWidth, 150) + leftPadding + rightPadding
    onClicked: checkerState.check()

    BusyIndicator {
        objectName: "updateCheckerBusy"
        anchors.centerIn: parent
        width: 28
        height: 28
        running: checkerState.busy
        visible: running
        Material.accent: Theme.primary
    }
}
