import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "Get More Questions": a number of questions of one topic from the content server; "Ok" fetches
// them and, when some arrive, opens their exam set-up (the dialog closes). A failed fetch keeps
// the dialog open with the number chosen.
DropDownDialog {
    id: dialog
    objectName: "retrieveTopicQuestionsDialog"

    property int dialogId: -1
    property var topic
    property var course
    property int examContentId: 0
    readonly property alias controller: retrieve

    title: "Get More Questions"
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 24
    topPadding: 12
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    RetrieveTopicQuestionsController {
        id: retrieve
        objectName: "retrieveTopicQuestionsController"
        topic: dialog.topic
        course: dialog.course
        examContentId: dialog.examContentId
        onDone: DialogService.close(dialog.dialogId, true)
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
        implicitWidth: Math.min(360, dialog.parent ? dialog.parent.width - 96 : 360)
        Label {
            objectName: "dialogTopic"
            Layout.fillWidth: true
            text: retrieve.topicTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.onSurface
        }
        Label {
            text: "Select No of questions"
            color: Theme.onSurfaceVariant
        }
        OutlinedDropdownButton {
            objectName: "numberOfQuestions"
            Layout.fillWidth: true
            enabled: !retrieve.loading
            items: retrieve.choices
            value: retrieve.numberOfQuestions
            onChosen: (value) => retrieve.numberOfQuestions = value
        }
        // A fetch that failed of itself (no questions is a message); "Ok" tries again.
        Label {
            objectName: "fetchError"
            Layout.fillWidth: true
            visible: !retrieve.loading && retrieve.errorText.length > 0
            text: retrieve.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.error
        }
        BrandElevatedButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            label: "Ok"
            isLoading: retrieve.loading
            enabled: !retrieve.loading
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: retrieve.getQuestions()
        }
    }
}
