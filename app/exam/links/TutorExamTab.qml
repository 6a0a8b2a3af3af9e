import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The home shell's "Tutor" tab: the learner types the event code a teacher gave and opens the
// event's subject choice.
Item {
    id: tab
    objectName: "tutorExamTab"
    readonly property alias controller: lookup

    TutorExamController {
        id: lookup
        objectName: "tutorExamController"
    }

    function submit() { lookup.getEvent(codeField.text) }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Math.max(24, (scroller.width - width) / 2)
            y: 24
            width: Math.min(560, scroller.width - 48)
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: "Join a teacher challenge"
                font.pixelSize: 24
                font.bold: true
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "Enter the event code from your teacher. Your result will be submitted to them when you finish."
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            OutlinedTextField {
                id: codeField
                objectName: "eventCodeField"
                maximumLength: 64
                Layout.fillWidth: true
                label: "Event code"
                maxLines: 1
                field.inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                onSubmitted: tab.submit()
            }
            BrandElevatedButton {
                objectName: "eventSubmitButton"
                Layout.fillWidth: true
                Layout.topMargin: 4
                label: "Submit"
                isLoading: lookup.loading
                onClicked: tab.submit()
            }
            // A lookup that failed of itself (what the server refuses is a message); Submit tries again.
            Label {
                objectName: "eventLookupError"
                Layout.fillWidth: true
                visible: !lookup.loading && lookup.errorText.length > 0
                text: lookup.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
            }
        }
    }
}
