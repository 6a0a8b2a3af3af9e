import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The result dialog of a scored exam: "Exam result", a close button, and the result overview.
// 16 from the window's sides, 24 from its top and bottom, at most 680 wide.
Dialog {
    id: dialog
    objectName: "showResultDialog"

    property int dialogId: -1
    // The scored exam (a std::shared_ptr<Exam>).
    property var exam

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    topPadding: 0
    exit: Transition {}
    width: parent ? Math.min(680, parent.width - 32) : 680
    height: parent ? parent.height - 48 : 600
    x: parent ? (parent.width - width) / 2 : 0
    y: 24
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#303030" : Theme.surface
    }

    onOpened: closeButton.forceActiveFocus()

    header: RowLayout {
        spacing: 8
        Label {
            objectName: "resultDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Exam result"
            font.pixelSize: 22
            color: Theme.onSurface
            elide: Text.ElideRight
        }
        ToolButton {
            id: closeButton
            objectName: "resultDialogClose"
            Layout.rightMargin: 12
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Close result"
            ToolTip.visible: hovered || visualFocus
            ToolTip.text: "Close result"
            ToolTip.delay: 400
            contentItem: MaterialIcon { name: "close"; color: Theme.onSurface }
            onClicked: DialogService.close(dialog.dialogId)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.outlineVariant
        }
        ExamResultOverview {
            Layout.fillWidth: true
            Layout.fillHeight: true
            exam: dialog.exam
            // A page opened from the overview stands above the exam page, not under this dialog.
            onLeaving: DialogService.close(dialog.dialogId)
        }
    }
}
