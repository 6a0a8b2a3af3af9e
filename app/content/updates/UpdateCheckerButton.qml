import QtQuick
import BrightPath.Core
import BrightPath.Content

// "Check for Updates": checks the active package's subjects for newer versions on offer; the
// brand button shows its loading state (a spinner, not pressable) while the check runs.
BrandElevatedButton {
    id: button
    objectName: "updateCheckerButton"
    readonly property alias checker: checkerState

    UpdateCheckerButtonState {
        id: checkerState
    }

    label: UpdateOfferService.buttonText
    isLoading: checkerState.busy
    onClicked: checkerState.check()
}
