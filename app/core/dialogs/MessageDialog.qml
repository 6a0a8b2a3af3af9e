import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// A message with a continue button and, when a cancel action is given, a cancel button. Each
// button closes the dialog (true for continue, false for cancel) and then runs its action; a
// dismissed dialog runs neither.
// Opened through MessageService:
//     MessageService.showDialog({ title: "Delete saved result?", continueLabel: "Delete result",
//                                 isDestructive: true, continueAction: function() { ... } })
Dialog {
    id: dialog
    objectName: "messageDialog"

    property int dialogId: -1
    property string message
    property var continueAction: null
    property string continueLabel: "Continue"
    property var cancelAction: null
    property string cancelLabel: "Cancel"
    // Replaces the message when given.
    property Component content: null
    property bool isDestructive: false
    // A confirmation always has its cancel button.
    property bool alwaysCancellable: false
    readonly property bool hasCancel: cancelAction !== null || alwaysCancellable

    function finish(result, action) {
        DialogService.close(dialog.dialogId, result)
        if (typeof action === "function")
            action()
    }
    // Return or Enter: the button with the keyboard focus, else the continue button (the default)
    // unless going on destroys something: such a dialog does nothing until a button is chosen.
    function pressByKey() {
        if (cancelButton.activeFocus)
            dialog.finish(false, dialog.cancelAction)
        else if (continueButton.activeFocus || !dialog.isDestructive)
            dialog.finish(true, dialog.continueAction)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // The dialog takes the keys while it is open; its body holds the focus until the first Tab
    // moves it to a button. A dialog whose continue button destroys something opens with the
    // focus shown on its cancel button, so that Return keeps things as they were.
    focus: true
    onOpened: {
        if (dialog.isDestructive && dialog.hasCancel)
            cancelButton.forceActiveFocus(Qt.TabFocusReason)
    }
    padding: 24
    topPadding: 12
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    header: Label {
        objectName: "dialogTitle"
        text: dialog.title
        textFormat: Text.PlainText
        visible: text.length > 0
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.pixelSize: 22
        color: Theme.onSurface
    }

    ScrollView {
        objectName: "dialogBody"
        anchors.fill: parent
        focus: true
        Keys.onReturnPressed: dialog.pressByKey()
        Keys.onEnterPressed: dialog.pressByKey()
        implicitWidth: Math.min(400, body.implicitWidth)
        implicitHeight: Math.min(body.implicitHeight, (dialog.parent ? dialog.parent.height : 600) * 0.6)
        contentWidth: availableWidth
        clip: true

        Item {
            id: body
            width: parent ? parent.width : implicitWidth
            implicitWidth: 400
            implicitHeight: (dialog.content ? loaded.implicitHeight : messageLabel.implicitHeight) + 12

            Label {
                id: messageLabel
                objectName: "dialogMessage"
                visible: dialog.content === null
                x: 6
                y: 6
                width: body.width - 12
                textFormat: Text.PlainText
                text: dialog.message
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Loader {
                id: loaded
                objectName: "dialogContent"
                active: dialog.content !== null
                x: 6
                y: 6
                width: body.width - 12
                sourceComponent: dialog.content
            }
        }
    }

    footer: Flow {
        layoutDirection: Qt.RightToLeft
        Keys.onReturnPressed: dialog.pressByKey()
        Keys.onEnterPressed: dialog.pressByKey()
        spacing: 8
        padding: 16
        topPadding: 8

        // In right-to-left flow the continue button comes first, so it stands at the end.
        BrandElevatedButton {
            id: continueButton
            objectName: "dialogContinue"
            label: dialog.continueLabel
            backgroundColor: dialog.isDestructive ? "#D32F2F" : Theme.primary500
            implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
            onClicked: dialog.finish(true, dialog.continueAction)
        }
        Button {
            id: cancelButton
            objectName: "dialogCancel"
            visible: dialog.hasCancel
            text: dialog.cancelLabel
            contentItem: ControlText { control: cancelButton; horizontalAlignment: Text.AlignHCenter }
            flat: true
            Material.foreground: Theme.dark ? "#FFFFFF" : Theme.primaryText
            onClicked: dialog.finish(false, dialog.cancelAction)
            // The keyboard focus, as on the continue button.
            ButtonFocusRing { button: cancelButton }
        }
    }
}
