pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The smart review of one subject of a marked exam: a summary of what cost marks, five next steps
// and the questions and topics behind them. The subject tab's smart-review header and the saved
// subject's review make it with the exam controller and the subject's index.
Column {
    id: root
    objectName: "postExamReviewPanel"
    property ExamController controller
    property int subjectIndex: -1

    readonly property color textColor: Theme.dark ? "#EEEEEE" : "#212121"
    readonly property color mutedColor: Theme.dark ? "#BDBDBD" : "#616161"
    readonly property color wrongTint: "#E53935"
    readonly property color unattemptedTint: "#FB8C00"
    readonly property color slowTint: "#1E88E5"
    readonly property color topicTint: App.partner.primary600
    readonly property color correctSlowTint: "#00897B"

    spacing: 12
    bottomPadding: 4

    PostExamReviewPanelController {
        id: review
        controller: root.controller
        subjectIndex: root.subjectIndex
    }

    // --- hero summary ---
    Rectangle {
        width: root.width
        implicitHeight: heroColumn.implicitHeight + 24
        radius: 12
        color: Theme.dark ? "#2A2A2A" : Qt.rgba(root.topicTint.r, root.topicTint.g, root.topicTint.b, 0.08)
        Column {
            id: heroColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Label {
                text: "Smart Review"
                font.bold: true
                font.pixelSize: 18
                color: root.textColor
            }
            Label {
                objectName: "reviewHeroText"
                width: parent.width
                text: review.heroText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: root.mutedColor
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: [
                        { name: "Wrong", value: review.wrongCount },
                        { name: "Unattempted", value: review.unattemptedCount },
                        { name: "Slow", value: review.slowCount },
                        { name: "Queue", value: review.queueCount }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "reviewPill" + modelData.name
                        property string text: pillLabel.text
                        implicitWidth: pillLabel.implicitWidth + 20
                        implicitHeight: pillLabel.implicitHeight + 10
                        radius: height / 2
                        color: Theme.dark ? "#383838" : "white"
                        border.color: Theme.dark ? "#555555" : "#E0E0E0"
                        Label {
                            id: pillLabel
                            anchors.centerIn: parent
                            text: parent.modelData.name + ": " + parent.modelData.value
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.bold: true
                            color: root.textColor
                        }
                    }
                }
            }
        }
    }

    // --- actions: two per row from 720 px, else one ---
    Flow {
        id: actionGrid
        objectName: "reviewActionGrid"
        width: root.width
        spacing: 8
        readonly property real buttonWidth: width >= 720 ? (width - 8) / 2 : width

        BrandElevatedButton {
            objectName: "retryMissedButton"
            width: actionGrid.buttonWidth
            label: "Retry missed questions"
            iconName: "replay"
            enabled: review.canRetry
            onClicked: review.retryMissedQuestions()
        }
        BrandOutlinedButton {
            objectName: "practiceTopicButton"
            width: actionGrid.buttonWidth
            label: "Practice weakest topic"
            enabled: review.hasWeakTopic
            onClicked: review.practiceWeakestTopic()
        }
        BrandOutlinedButton {
            objectName: "addToQueueButton"
            width: actionGrid.buttonWidth
            label: "Add to review queue"
            isLoading: review.addingToQueue
            onClicked: review.addToReviewQueue()
        }
        BrandOutlinedButton {
            objectName: "askTutorButton"
            width: actionGrid.buttonWidth
            label: "Ask AI tutor"
            onClicked: review.askTutor()
        }
        BrandOutlinedButton {
            objectName: "readMaterialButton"
            width: actionGrid.buttonWidth
            label: "Read related material"
            enabled: review.hasStudyNote
            onClicked: review.readRelatedMaterial()
        }
    }

    // --- insight sections ---
    ReviewInsightSection {
        key: "wrong"
        icon: "cancel"
        title: "Wrong Answers"
        tint: root.wrongTint
        count: review.wrongCount
        chips: review.wrongChips
        emptyText: "No wrong answers in this subject."
    }
    ReviewInsightSection {
        key: "unattempted"
        icon: "help_outline"
        title: "Unattempted Questions"
        tint: root.unattemptedTint
        count: review.unattemptedCount
        chips: review.unattemptedChips
        emptyText: "You attempted every question."
    }
    ReviewInsightSection {
        key: "slow"
        icon: "schedule"
        title: "Slow Questions"
        tint: root.slowTint
        count: review.slowCount
        chips: review.slowChips
        note: "Threshold: " + review.slowThreshold + "s"
        emptyText: "No question crossed the slow-time threshold."
    }
    ReviewInsightSection {
        key: "topics"
        icon: "trending_down"
        title: "Topics With Most Lost Marks"
        tint: root.topicTint
        count: review.topicCount
        rows: review.topicRows
        emptyText: "No topic lost marks in this result."
    }
    ReviewInsightSection {
        key: "correctSlow"
        icon: "timer"
        title: "Correct But Too Slow"
        tint: root.correctSlowTint
        count: review.correctButSlowCount
        chips: review.correctButSlowChips
        emptyText: "No correct answer took unusually long."
    }
}
