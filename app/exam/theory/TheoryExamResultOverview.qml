pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "Theory result": the marks (or that they are awaited), the band, the counts and the way to the
// question-by-question details. While the result waits for its marks it offers "Evaluate result",
// which closes the dialog and marks again; otherwise "Done".
Dialog {
    id: dialog
    objectName: "theoryExamResultOverview"

    property int dialogId: -1
    // The controller of the theory exam (its result is shown; its evaluate marks again).
    property TheoryExamController controller
    readonly property var summary: controller ? controller.result : ({})
    readonly property bool evaluated: controller !== null && controller.evaluated
    readonly property color statusColor: evaluated ? Theme.semantic.success : Theme.semantic.info

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    exit: Transition {}
    width: parent ? Math.min(620, parent.width - 32) : 620
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(24, (parent.height - height) / 2) : 24
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#303030" : Theme.surface
    }

    onOpened: closeButton.forceActiveFocus()

    function closeDialog() { DialogService.close(dialog.dialogId) }

    header: RowLayout {
        spacing: 8
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Theory result"
            font.pixelSize: 22
            color: Theme.onSurface
        }
        ToolButton {
            id: closeButton
            objectName: "theoryOverviewClose"
            Layout.rightMargin: 12
            Layout.topMargin: 16
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Close result"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Close result"
            ToolTip.delay: 400
            contentItem: MaterialIcon { name: "close"; color: Theme.onSurface }
            onClicked: dialog.closeDialog()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        id: scroller
        implicitHeight: column.implicitHeight + 40
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 24
            y: 8
            width: scroller.width - 48
            spacing: 16

            // The summary panel.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 32
                radius: 18
                color: Qt.rgba(dialog.statusColor.r, dialog.statusColor.g, dialog.statusColor.b, 0.10)
                border.width: 1
                border.color: Qt.rgba(dialog.statusColor.r, dialog.statusColor.g, dialog.statusColor.b, 0.5)
                RowLayout {
                    id: summary
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16
                    MaterialIcon {
                        objectName: "theoryOverviewStatusIcon"
                        Layout.alignment: Qt.AlignTop
                        name: dialog.evaluated ? "checklist" : "pending_actions"
                        size: 40
                        color: dialog.statusColor
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            text: dialog.summary.courseCode || ""
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "theoryOverviewHeadline"
                            Layout.fillWidth: true
                            text: dialog.summary.headline || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 24
                            font.bold: true
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "theoryOverviewStatusLine"
                            Layout.fillWidth: true
                            text: dialog.summary.statusLine || ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: dialog.statusColor
                            font.bold: dialog.evaluated
                        }
                    }
                }
            }

            // The figures.
            Flow {
                Layout.fillWidth: true
                spacing: 20
                Repeater {
                    model: [
                        { icon: "help_outline", label: "Questions", value: "" + (dialog.summary.questions || 0) },
                        { icon: "edit_note", label: "Answered", value: "" + (dialog.summary.answered || 0) },
                        { icon: "timer", label: "Duration", value: (dialog.summary.duration || 0) + " min" }
                    ]
                    delegate: Row {
                        id: figure
                        required property var modelData
                        objectName: "theoryOverviewFigure_" + modelData.label
                        spacing: 6
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: figure.modelData.icon
                            size: 20
                            color: Theme.primary500
                        }
                        Label {
                            objectName: "theoryOverviewFigureText_" + figure.modelData.label
                            anchors.verticalCenter: parent.verticalCenter
                            text: figure.modelData.label + ": " + figure.modelData.value
                            textFormat: Text.PlainText
                            color: Theme.onSurface
                        }
                    }
                }
            }

            BrandOutlinedButton {
                objectName: "theoryOverviewDetails"
                Layout.fillWidth: true
                label: "View question-by-question details"
                onClicked: {
                    const controller = dialog.controller
                    // Dialogs sit above pages: the details open once the dialog is gone.
                    dialog.closeDialog()
                    if (controller)
                        Router.push("/theory-subject-result-detail-page", controller)
                }
            }
            BrandElevatedButton {
                objectName: "theoryOverviewDone"
                visible: !(dialog.controller && dialog.controller.pending)
                Layout.fillWidth: true
                label: "Done"
                onClicked: dialog.closeDialog()
            }
            BrandElevatedButton {
                objectName: "theoryOverviewEvaluate"
                visible: dialog.controller !== null && dialog.controller.pending
                Layout.fillWidth: true
                label: "Evaluate result"
                iconName: "auto_awesome"
                onClicked: {
                    const controller = dialog.controller
                    dialog.closeDialog()
                    if (controller)
                        controller.evaluate()
                }
            }
        }
    }
}
