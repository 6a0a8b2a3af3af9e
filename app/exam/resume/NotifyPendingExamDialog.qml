import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "Pending Exam": offered at start when the learner left a timed exam unfinished.
Dialog {
    id: dialog
    objectName: "notifyPendingExamDialog"

    property int dialogId: -1
    readonly property alias controller: pending

    title: "Pending Exam"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 24
    topPadding: 12
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }
    // Opens with the focus shown on "Later", which keeps the pending exam as it is.
    onOpened: laterButton.forceActiveFocus(Qt.TabFocusReason)

    PendingExamDialogController {
        id: pending
        objectName: "pendingExamDialogController"
        onDone: DialogService.close(dialog.dialogId, true)
        onRecordMissing: MessageService.showDialog({
            title: "Record not Found",
            message: "Exam record not found",
            continueLabel: "Continue",
            continueAction: function() { DialogService.close(dialog.dialogId, false) }
        }, false)
    }

    header: Label {
        objectName: "dialogTitle"
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.pixelSize: 22
        color: Theme.onSurface
    }

    ColumnLayout {
        spacing: 12
        width: Math.min(380, dialog.parent ? dialog.parent.width - 96 : 380)

        Label {
            objectName: "pendingMessage"
            Layout.fillWidth: true
            Layout.margins: 6
            text: "You have a pending exam. Would you like to complete it?"
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        AlertMessage {
            objectName: "pendingFailure"
            visible: pending.errorText.length > 0
            Layout.fillWidth: true
            type: AlertMessage.Type.Danger
            message: pending.errorText
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 6
            Button {
                id: laterButton
                objectName: "laterButton"
                Layout.alignment: Qt.AlignRight
                text: "Later"
                flat: true
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: pending.later()
                ButtonFocusRing { button: laterButton }
            }
            Button {
                id: discardButton
                objectName: "discardButton"
                Layout.alignment: Qt.AlignRight
                text: "No, Discard"
                flat: true
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: pending.discard()
                ButtonFocusRing { button: discardButton }
            }
            BrandElevatedButton {
                objectName: "startNowButton"
                visible: pending.errorText.length === 0
                Layout.alignment: Qt.AlignRight
                label: pending.loading ? "Loading..." : "Yes, Start Now"
                isLoading: pending.loading
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: pending.startNow()
            }
        }
    }
}
