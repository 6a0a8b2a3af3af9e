import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Content

// The subject chooser of one exam content. It edits a copy of the caller's choice; "Submit"
// closes the dialog with the edited choice (a list of {id, code}) and hands it to submitAction.
// A dismissed dialog hands back nothing.
Dialog {
    id: dialog
    objectName: "selectUserSubjectsDialog"

    property int dialogId: -1
    property var subjects: []
    property double examContentId: 0
    property var submitAction: null
    readonly property alias controller: chooser

    SelectUserSubjectsController {
        id: chooser
        objectName: "subjectsController"
        subjects: dialog.subjects
        examContentId: dialog.examContentId
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    title: "Select Subjects"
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
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    ScrollView {
        anchors.fill: parent
        implicitWidth: 360
        implicitHeight: Math.min(rows.implicitHeight, (dialog.parent ? dialog.parent.height : 600) * 0.6)
        contentWidth: availableWidth
        clip: true

        Column {
            id: rows
            width: parent ? parent.width : 360
            Loading {
                objectName: "subjectsLoading"
                width: parent.width
                visible: chooser.loading
                compact: true
                text: "Loading..."
            }
            AsyncStateMessage {
                objectName: "subjectsError"
                width: parent.width
                visible: !chooser.loading && chooser.errorText.length > 0
                type: AsyncStateMessage.Type.Error
                title: chooser.errorText
                message: "Please try again."
                actionLabel: "Try again"
                action: function() { chooser.retry() }
                compact: true
            }
            Repeater {
                objectName: "subjectRows"
                model: chooser.courses
                onItemAdded: function(index, item) { item.chosen.connect(chooser.toggle) }
                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string subjectId
                    required property string courseCode
                    required property bool selected
                    objectName: "subjectRow_" + subjectId
                    signal chosen(int index)
                    width: parent ? parent.width : 0
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 7
                    bottomPadding: 7
                    // A delegate takes no focus by itself: each subject is a stop of the keys, its
                    // ring drawn inside the row, where the scrolling list clips.
                    focusPolicy: Qt.StrongFocus
                    ButtonFocusRing { button: row; inside: true; radius: 4 }
                    Accessible.name: courseCode
                    Accessible.checkable: true
                    Accessible.checked: selected
                    onClicked: row.chosen(row.index)
                    contentItem: Row {
                        spacing: 10
                        MaterialIcon {
                            name: row.selected ? "check_box" : "check_box_outline_blank"
                            color: Theme.primaryText
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: row.courseCode
                            color: Theme.onSurface
                        }
                    }
                }
            }
        }
    }

    footer: Item {
        implicitHeight: submit.implicitHeight + 24
        BrandElevatedButton {
            id: submit
            objectName: "subjectsSubmit"
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            label: "Submit"
            onClicked: {
                const chosen = chooser.subjects
                const action = dialog.submitAction
                DialogService.close(dialog.dialogId, chosen)
                if (typeof action === "function")
                    action(chosen)
            }
        }
    }
}
