import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "/event-exam-completed-message-page": shown over the exam page after an event exam whose
// results the tutor hides. "Back to challenges" returns to the exam page.
PlatformLayout {
    id: page
    objectName: "eventExamCompletedMessage"

    property string routeName
    property string pageName
    property var routeArgument
    // The exam's candidate name, greeted when the learner has no username.
    property string candidateName

    readonly property color tint: Theme.semantic.success

    title: "Exam Completed"
    subtitle: "Your challenge attempt has been submitted"
    maxWidth: 760

    EventCompletionGreeting {
        id: greeting
        candidateName: page.candidateName
    }

    Component.onCompleted: backButton.forceActiveFocus()

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Item {
            width: parent ? parent.width : 0
            implicitHeight: Math.max(card.implicitHeight + 48, page.height * 0.6)

            Rectangle {
                id: card
                objectName: "completedCard"
                anchors.centerIn: parent
                width: Math.min(parent.width - 16, 560)
                implicitHeight: cardColumn.implicitHeight + 64
                radius: 20
                color: Theme.semantic.surface
                border.width: 1
                border.color: Theme.outline

                ColumnLayout {
                    id: cardColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 32
                    spacing: 0

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: 80
                        implicitHeight: 80
                        radius: 40
                        color: Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.12)
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "Completed successfully"
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "check"
                            size: 48
                            color: page.tint
                        }
                    }
                    Label {
                        objectName: "completedGreeting"
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        text: greeting.text
                        textFormat: Text.PlainText
                        font.pixelSize: 24
                        font.weight: Font.ExtraBold
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "completedMessage"
                        Layout.fillWidth: true
                        Layout.topMargin: 12
                        text: "Your exercise was submitted successfully. Your tutor will evaluate the result when it becomes available."
                        font.pixelSize: 16
                        lineHeight: 1.5
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                    BrandElevatedButton {
                        id: backButton
                        objectName: "completedBackButton"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 24
                        label: "Back to challenges"
                        iconName: "arrow_back"
                        focusPolicy: Qt.StrongFocus
                        onClicked: Router.pop()
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                    }
                }
            }
        }
    }
}
