import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// A theory subject's paper and number of questions: "Cancel" closes, "Continue" goes on to the
// preparation page. A press outside closes it too.
DropDownDialog {
    id: dialog
    objectName: "selectTheoryExamCourseDialog"

    property SelectTheoryExamCourseController controller

    parent: Overlay.overlay
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    exit: Transition {}
    width: parent ? Math.min(480, parent.width - 32) : 480
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 24
    padding: 24
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#303030" : Theme.surface
    }

    contentItem: ColumnLayout {
        spacing: 14
        Label {
            objectName: "theoryDialogTitle"
            Layout.fillWidth: true
            text: dialog.controller ? dialog.controller.dialogCourseCode : ""
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: "Configure your theory practice"
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        Label {
            text: "Select Session"
            font.bold: true
            color: Theme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: "calendar_month"
                size: 20
                color: Theme.onSurfaceVariant
            }
            OutlinedDropdownButton {
                objectName: "theoryPaperChoice"
                Layout.fillWidth: true
                hint: "Select Session"
                Accessible.name: "Select Session"
                items: {
                    const labels = dialog.controller ? dialog.controller.paperLabels : []
                    const entries = []
                    for (let i = 0; i < labels.length; ++i)
                        entries.push({ value: i, label: labels[i] })
                    return entries
                }
                value: dialog.controller ? dialog.controller.paperIndex : -1
                onChosen: (value) => dialog.controller.choosePaper(value)
            }
        }
        Label {
            text: "Number of questions"
            font.bold: true
            color: Theme.onSurface
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: "description"
                size: 20
                color: Theme.onSurfaceVariant
            }
            OutlinedDropdownButton {
                objectName: "theoryCountChoice"
                Layout.fillWidth: true
                hint: "Number of questions"
                Accessible.name: "Number of questions"
                items: {
                    const counts = dialog.controller ? dialog.controller.countOptions : []
                    const entries = []
                    for (let i = 0; i < counts.length; ++i)
                        entries.push({ value: counts[i], label: "" + counts[i] })
                    return entries
                }
                value: dialog.controller ? dialog.controller.questionCount : 0
                onChosen: (value) => dialog.controller.chooseCount(value)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
            Item { Layout.fillWidth: true }
            BrandOutlinedButton {
                objectName: "theoryDialogCancel"
                label: "Cancel"
                onClicked: dialog.close()
            }
            BrandElevatedButton {
                objectName: "theoryDialogContinue"
                label: "Continue"
                onClicked: dialog.controller.continueToSetup()
            }
        }
    }

    Connections {
        target: dialog.controller
        function onDialogDone() { dialog.close() }
    }
}
