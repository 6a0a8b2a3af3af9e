import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "Select Subjects" of the flash cards for one exam content: subject, paper and number of cards,
// then "Submit" (the practice page). Opened through DialogService with examContentId.
DropDownDialog {
    id: dialog
    objectName: "selectFlashCardSubjectDialog"
    property int dialogId: -1
    property int examContentId: 0
    readonly property alias controller: choice

    title: "Select Subjects"
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 24
    topPadding: 8
    width: Math.min(460, (parent ? parent.width : 500) - 40)
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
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

    SelectFlashCardSubjectController {
        id: choice
        objectName: "selectFlashCardSubjectController"
        examContentId: dialog.examContentId
    }

    function labelled(texts) {
        const out = []
        for (let i = 0; i < texts.length; ++i)
            out.push({ value: i, label: texts[i] })
        return out
    }

    ScrollView {
        anchors.fill: parent
        implicitHeight: Math.min(form.implicitHeight, (dialog.parent ? dialog.parent.height : 600) * 0.6)
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            id: form
            width: parent ? parent.width : implicitWidth
            spacing: 12

            OutlinedDropdownButton {
                objectName: "flashCardSubject"
                Layout.fillWidth: true
                hint: "Select Subject"
                items: dialog.labelled(choice.courseCodes)
                value: choice.courseIndex >= 0 ? choice.courseIndex : null
                onChosen: (value) => choice.chooseCourse(value)
            }
            Loading {
                objectName: "flashCardLoading"
                Layout.fillWidth: true
                visible: choice.loading
                compact: true
                text: "Loading..."
            }
            AsyncStateMessage {
                objectName: "flashCardError"
                Layout.fillWidth: true
                visible: !choice.loading && choice.errorText.length > 0
                type: AsyncStateMessage.Type.Error
                title: choice.errorText
                message: "Please try again."
                actionLabel: "Try again"
                action: function() { choice.retry() }
                compact: true
            }
            OutlinedDropdownButton {
                objectName: "flashCardSession"
                Layout.fillWidth: true
                visible: !choice.loading && choice.errorText.length === 0
                hint: "Select Session"
                items: dialog.labelled(choice.paperLabels)
                value: choice.paperIndex >= 0 ? choice.paperIndex : null
                onChosen: (value) => choice.choosePaper(value)
            }
            Label {
                text: "Number of Questions"
                color: Theme.onSurface
            }
            OutlinedDropdownButton {
                objectName: "flashCardCount"
                Layout.fillWidth: true
                hint: "Select Number of Questions"
                items: {
                    const out = []
                    for (let i = 0; i < choice.countOptions.length; ++i)
                        out.push({ value: choice.countOptions[i], label: String(choice.countOptions[i]) })
                    return out
                }
                value: choice.numOfQuestions
                onChosen: (value) => choice.numOfQuestions = value
            }
        }
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        padding: 16
        background: Item {}
        BrandElevatedButton {
            objectName: "flashCardSubmit"
            label: "Submit"
            onClicked: {
                if (choice.submit())
                    DialogService.close(dialog.dialogId, true)
            }
        }
    }
}
