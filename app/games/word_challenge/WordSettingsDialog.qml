import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Games

// The Word Challenge's settings: haptics, contrast and motion switches, the instructions, and,
// after a confirmation, resetting the practice puzzle or clearing the statistics.
Dialog {
    id: settingsDialog
    required property WordGameController controller
    objectName: "wordSettingsDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    Overlay.modal: DialogVeil {}
    focus: true
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.primary
    Material.background: Theme.dialogBackground
    Material.foreground: Theme.onSurface
    title: "Game Settings"
    width: Math.min(parent ? parent.width - 32 : 460, 460)
    background: Rectangle { radius: 20; color: Theme.dialogBackground }
    // The settings as they were when the dialog opened, changed by its switches.
    property bool haptics: true
    property bool contrast: false
    property bool motion: false
    // "Instructions" was chosen (the dialog has closed).
    signal instructionsRequested()

    onAboutToShow: {
        haptics = controller.hapticsEnabled
        contrast = controller.highContrast
        motion = controller.reducedMotion
    }
    onOpened: hapticsSwitch.forceActiveFocus()

    // Both questions remove the learner's progress or statistics: they are destructive.
    function confirm(title, message, action) {
        DialogService.open("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml",
                           { title: title, message: message, continueLabel: "Confirm", cancelLabel: "Cancel",
                             isDestructive: true, continueAction: action })
    }

    // A setting turned on and off: Space or Return toggles it, its keyboard focus ringed.
    component SettingSwitch: Switch {
        id: settingSwitch
        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) { settingSwitch.toggle(); settingSwitch.toggled() } }
        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) { settingSwitch.toggle(); settingSwitch.toggled() } }
        ButtonFocusRing {
            button: settingSwitch
            inside: true
        }
    }
    // An action of the settings: a row the keys reach, Space or Return acts, its focus ringed.
    component SettingAction: ItemDelegate {
        id: settingAction
        // A delegate takes no focus by itself: this one is a control the keys reach.
        focusPolicy: Qt.StrongFocus
        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) settingAction.clicked() }
        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) settingAction.clicked() }
        ButtonFocusRing {
            button: settingAction
            inside: true
        }
    }

    Column {
        width: settingsDialog.availableWidth
        spacing: 0
        SettingSwitch {
            id: hapticsSwitch
            objectName: "wordSettingHaptics"
            width: parent.width
            text: "Haptic feedback"
            checked: settingsDialog.haptics
            onToggled: { settingsDialog.haptics = checked; settingsDialog.controller.setHapticsEnabled(checked) }
        }
        SettingSwitch {
            objectName: "wordSettingContrast"
            width: parent.width
            text: "High contrast"
            checked: settingsDialog.contrast
            onToggled: { settingsDialog.contrast = checked; settingsDialog.controller.setHighContrast(checked) }
        }
        SettingSwitch {
            objectName: "wordSettingMotion"
            width: parent.width
            text: "Reduce animation"
            checked: settingsDialog.motion
            onToggled: { settingsDialog.motion = checked; settingsDialog.controller.setReducedMotion(checked) }
        }
        SettingAction {
            objectName: "wordSettingInstructions"
            width: parent.width
            text: "Instructions"
            onClicked: { settingsDialog.close(); settingsDialog.instructionsRequested() }
        }
        SettingAction {
            objectName: "wordSettingResetPractice"
            width: parent.width
            visible: !settingsDialog.controller.isDaily
            height: visible ? implicitHeight : 0
            text: "Reset practice puzzle"
            onClicked: {
                settingsDialog.close()
                settingsDialog.confirm("Reset practice puzzle?", "Your current practice progress will be removed.",
                                       function() { settingsDialog.controller.resetPracticeNow() })
            }
        }
        SettingAction {
            objectName: "wordSettingClearStatistics"
            width: parent.width
            text: "Clear statistics"
            onClicked: {
                settingsDialog.close()
                settingsDialog.confirm("Clear local statistics?",
                                       "This removes your Word Challenge statistics on this device. Daily puzzle progress is kept.",
                                       function() { settingsDialog.controller.clearStatisticsNow() })
            }
        }
    }
    footer: Item {
        implicitHeight: settingsClose.implicitHeight + 16
        Button {
            id: settingsClose
            objectName: "wordSettingsClose"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            text: "Close"
            flat: true
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) settingsClose.clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) settingsClose.clicked() }
            onClicked: settingsDialog.close()
            ButtonFocusRing { button: settingsClose }
        }
    }
}
