import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// Lets the learner report a fault in a question: a comment on a question of the installed
// content, else an error report to the main server. A failed report keeps the dialog and its
// comment.
Dialog {
    id: dialog
    objectName: "errorReportDialog"

    property int dialogId: -1
    property string courseCode
    property var session: null
    property double questionId: 0
    property double courseSessionId: 0
    property double questionNo: 0
    readonly property alias controller: report

    ErrorReportController {
        id: report
        objectName: "errorReportController"
        dialogId: dialog.dialogId
        courseCode: dialog.courseCode
        session: dialog.session
        questionId: dialog.questionId
        courseSessionId: dialog.courseSessionId
        questionNo: dialog.questionNo
        comment: commentField.text
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Report Error"
    exit: Transition {}
    header: Label {
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        wrapMode: Text.Wrap
        font.pixelSize: 22
        color: Theme.onSurface
    }
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : "#FFFFFF"
    }

    ScrollView {
        anchors.fill: parent
        implicitWidth: 400
        implicitHeight: Math.min(column.implicitHeight, (dialog.parent ? dialog.parent.height : 600) * 0.7)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: column
            width: parent ? parent.width : 400
            spacing: 12
            AlertMessage {
                Layout.fillWidth: true
                type: AlertMessage.Type.Success
                message: "Let us know of any error in this question. This will be analyzed, resolved and updated as soon as possible"
            }
            OutlinedTextField {
                id: commentField
                objectName: "errorReportComment"
                maximumLength: 2000
                Layout.fillWidth: true
                label: "Comment"
                minLines: 3
                maxLines: 3
            }
        }
    }

    footer: Item {
        implicitHeight: sendButton.implicitHeight + 24
        BrandElevatedButton {
            id: sendButton
            objectName: "errorReportSend"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            label: "Report error"
            isLoading: report.sending
            onClicked: report.submit()
        }
    }
}
