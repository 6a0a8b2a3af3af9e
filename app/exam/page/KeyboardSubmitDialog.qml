import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The submit confirmation opened by the S key. It takes the keyboard focus at once and answers to
// Y (submit: it closes with true) and R (return: it closes with false) wherever the focus is
// inside it; its buttons show those keys. It opens with the focus shown on "No": Return and Enter
// press the button with the focus, so a stray key never ends the exam. Escape or a press outside
// closes it with no answer. Held keys are not answers.
Dialog {
    id: dialog
    objectName: "keyboardSubmitDialog"

    property int dialogId: -1

    function finish(result) {
        DialogService.close(dialog.dialogId, result)
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    exit: Transition {}
    background: Rectangle {
        radius: 20
        color: "transparent"
    }

    onOpened: returnButton.forceActiveFocus(Qt.TabFocusReason)

    FocusScope {
        id: keyScope
        anchors.fill: parent
        objectName: "keyboardSubmitKeys"
        focus: true
        implicitWidth: frame.implicitWidth
        implicitHeight: frame.implicitHeight

        Keys.onPressed: (event) => {
            if (event.isAutoRepeat || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)))
                return
            if (event.key === Qt.Key_Y) {
                event.accepted = true
                dialog.finish(true)
            } else if (event.key === Qt.Key_R) {
                event.accepted = true
                dialog.finish(false)
            }
        }

        Rectangle {
            id: frame
            anchors.fill: parent
            radius: 20
            color: Theme.dark ? "#424242" : Theme.primary50
            implicitWidth: 420
            implicitHeight: column.implicitHeight + 48

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 24
                spacing: 16

                Label {
                    objectName: "dialogTitle"
                    Layout.fillWidth: true
                    text: "Submit Exam"
                    font.pixelSize: 22
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
                Label {
                    objectName: "dialogMessage"
                    Layout.fillWidth: true
                    text: "Do you want to submit and end the exam now?"
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    Button {
                        id: returnButton
                        objectName: "dialogCancel"
                        text: "No (R)"
                        flat: true
                        focusPolicy: Qt.StrongFocus
                        Material.foreground: Theme.dark ? "#FFFFFF" : Theme.primaryText
                        onClicked: dialog.finish(false)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        ButtonFocusRing { button: returnButton }
                    }
                    BrandElevatedButton {
                        objectName: "dialogContinue"
                        label: "Yes (Y)"
                        focusPolicy: Qt.StrongFocus
                        implicitWidth: Math.max(96, implicitContentWidth + leftPadding + rightPadding)
                        implicitHeight: Math.max(48, implicitContentHeight + topPadding + bottomPadding)
                        onClicked: dialog.finish(true)
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }
        }
    }
}
