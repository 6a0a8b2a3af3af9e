import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// The home page's study-plan card: an invitation to create a plan, or today's tasks with
// "Continue" (the first task) and "Edit Plan". Its controller reads today's plan; the card fades
// between its two forms.
Rectangle {
    id: card
    objectName: "studyPlanDashboardCard"

    // The app-wide state; the controller takes App.appState when it is left empty.
    property AppState appState: null
    readonly property var plan: actions.plan
    readonly property bool hasPlan: plan !== null && plan !== undefined && plan.hasSettings === true
    readonly property bool wide: width >= 360
    readonly property int fadeDuration: Theme.accessible(200)

    implicitHeight: (hasPlan ? planForm.implicitHeight : inviteForm.implicitHeight) + 40
    radius: 20
    color: Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    StudyPlanCardController {
        id: actions
        objectName: "studyPlanCardController"
        appState: card.appState
    }

    // No plan yet.
    ColumnLayout {
        id: inviteForm
        objectName: "studyPlanInvite"
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10
        opacity: card.hasPlan ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: card.fadeDuration } }

        RowLayout {
            spacing: 12
            Layout.fillWidth: true
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.3 : 0.12)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "event_note"
                    color: Theme.dark ? "white" : Theme.primary500
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: "Personalized Daily Study Plan"
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                }
                Label {
                    Layout.fillWidth: true
                    text: "Set your exam target, study days, weak subjects, and practice style."
                    color: Theme.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
        BrandElevatedButton {
            objectName: "createPlanButton"
            label: "Create Plan"
            iconName: "add"
            enabled: !card.hasPlan
            onClicked: actions.openPlanSetup()
        }
    }

    // Today's plan.
    ColumnLayout {
        id: planForm
        objectName: "studyPlanTasks"
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10
        opacity: card.hasPlan ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: card.fadeDuration } }

        Label {
            Layout.fillWidth: true
            text: "Personalized Daily Study Plan"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
            wrapMode: Text.Wrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card.hasPlan ? [
                    { name: "dueReviewsLabel", text: "Due Reviews: " + card.plan.dueReviewCount },
                    { name: "weakestTopicLabel", text: "Weakest Topic: " + (card.plan.weakestTopicTitle !== null
                                                                            ? card.plan.weakestTopicTitle : "Not enough data") }
                ] : []
                delegate: Rectangle {
                    required property var modelData
                    objectName: modelData.name
                    readonly property string text: modelData.text
                    implicitWidth: pillText.implicitWidth + 20
                    implicitHeight: pillText.implicitHeight + 10
                    radius: height / 2
                    color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.28 : 0.10)
                    Label {
                        id: pillText
                        anchors.centerIn: parent
                        text: parent.text
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.onSurface
                    }
                }
            }
        }
        Label {
            text: "Today's Plan"
            font.pixelSize: 15
            font.bold: true
            color: Theme.onSurface
        }
        Repeater {
            objectName: "taskRows"
            model: card.hasPlan ? card.plan.tasks : []
            delegate: RowLayout {
                id: taskRow
                required property var modelData
                required property int index
                objectName: "taskRow_" + index
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 6
                    implicitWidth: 8
                    implicitHeight: 8
                    radius: 4
                    color: Theme.primary500
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "taskTitle"
                        Layout.fillWidth: true
                        text: taskRow.modelData.title
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Theme.onSurface
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "taskDetails"
                        Layout.fillWidth: true
                        text: taskRow.modelData.description + " " + taskRow.modelData.minutes + " min"
                        textFormat: Text.PlainText
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        GridLayout {
            objectName: "planButtons"
            Layout.fillWidth: true
            columns: card.wide ? 2 : 1
            columnSpacing: 10
            rowSpacing: 8
            BrandElevatedButton {
                objectName: "continuePlanButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                label: "Continue"
                iconName: "play_arrow"
                enabled: card.hasPlan && card.plan.continueTask !== null
                onClicked: actions.continueTask()
            }
            BrandOutlinedButton {
                objectName: "editPlanButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 100
                label: "Edit Plan"
                enabled: card.hasPlan
                onClicked: actions.openPlanSetup()
            }
        }
    }
}
