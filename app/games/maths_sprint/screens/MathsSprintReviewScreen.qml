pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// Every question of a run, in order: status, points, the question, the two answers, the time,
// category, difficulty and the worked explanation.
GamePage {
    id: page
    objectName: "mathsSprintReviewScreen"
    property var routeArgument
    property var result: routeArgument
    readonly property var items: result ? MathsSprint.reviewItems(result) : []

    title: "Review Sprint"
    maxWidth: 900
    scroller: body

    Label {
        objectName: "reviewEmpty"
        anchors.centerIn: parent
        width: parent.width
        visible: page.items.length === 0
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "No questions were answered in this sprint."
        color: Theme.onSurfaceVariant
        font.pixelSize: 16
    }

    GameScrollColumn {
        id: body
        anchors.fill: parent
        spacing: 12
        visible: page.items.length > 0

        Repeater {
            model: page.items
            delegate: Rectangle {
                id: card
                required property var modelData
                objectName: "reviewCard_" + modelData.position
                readonly property color tint: modelData.kind === "skipped" ? Theme.semantic.warning
                                              : modelData.kind === "right" ? Theme.semantic.success : Theme.semantic.danger
                Layout.fillWidth: true
                implicitHeight: cardColumn.implicitHeight + 32
                radius: 16
                color: Qt.tint(Theme.semantic.surface, Qt.rgba(tint.r, tint.g, tint.b, Theme.dark ? 0.14 : 0.06))
                border.width: 1
                border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.4)

                ColumnLayout {
                    id: cardColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 16
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        MaterialIcon {
                            name: card.modelData.kind === "skipped" ? "skip_next"
                                  : card.modelData.kind === "right" ? "check_circle" : "cancel"
                            color: card.tint
                        }
                        Label {
                            objectName: "reviewHeading"
                            Layout.fillWidth: true
                            text: "Question " + card.modelData.position + "  \u00b7  " + card.modelData.status
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "reviewPoints"
                            text: card.modelData.points + " pts"
                            textFormat: Text.PlainText
                            font.bold: true
                            color: card.tint
                        }
                    }
                    Label {
                        objectName: "reviewQuestion"
                        Layout.fillWidth: true
                        text: card.modelData.questionText
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        font.bold: true
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.outlineVariant }
                    MathsSprintReviewLine { objectName: "lineYourAnswer"; Layout.fillWidth: true; label: "Your answer"; value: card.modelData.userAnswer }
                    MathsSprintReviewLine { objectName: "lineCorrectAnswer"; Layout.fillWidth: true; label: "Correct answer"; value: card.modelData.correctAnswer }
                    MathsSprintReviewLine { objectName: "lineTime"; Layout.fillWidth: true; label: "Time spent"; value: card.modelData.secondsTaken + "s" }
                    MathsSprintReviewLine { Layout.fillWidth: true; label: "Category"; value: card.modelData.categoryTitle }
                    MathsSprintReviewLine { Layout.fillWidth: true; label: "Difficulty"; value: card.modelData.difficultyTitle }
                    Label {
                        Layout.topMargin: 4
                        text: "Explanation"
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "reviewExplanation"
                        Layout.fillWidth: true
                        text: card.modelData.explanation
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
