pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// "Exam summary": each chosen subject with its paper and number of questions, and the total.
Rectangle {
    id: card
    // {position, courseCode, paper, questions} per subject.
    property var subjects: []
    property int totalQuestions: 0

    implicitHeight: column.implicitHeight + 40
    radius: 18
    color: Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant
    Accessible.role: Accessible.Grouping
    Accessible.name: subjects.length + " subjects, " + totalQuestions + " questions in total"

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon {
                name: "checklist"
                color: Theme.primary500
            }
            Label {
                Layout.fillWidth: true
                text: "Exam summary"
                font.pixelSize: 17
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                objectName: "summaryTotal"
                text: card.totalQuestions + " questions"
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.primary500
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "Review your subjects and sessions before starting."
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        Repeater {
            model: card.subjects
            delegate: ColumnLayout {
                id: line
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 8
                RowLayout {
                    objectName: "summaryLine_" + line.modelData.courseCode
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        implicitWidth: 28
                        implicitHeight: 28
                        radius: 14
                        color: Theme.primaryContainer
                        Label {
                            anchors.centerIn: parent
                            text: line.modelData.position
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onPrimaryContainer
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label {
                            Layout.fillWidth: true
                            text: line.modelData.courseCode
                            textFormat: Text.PlainText
                            font.bold: true
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "summaryPaper"
                            Layout.fillWidth: true
                            text: line.modelData.paper
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.onSurfaceVariant
                        }
                    }
                    ColumnLayout {
                        spacing: 0
                        Label {
                            objectName: "summaryCount"
                            Layout.alignment: Qt.AlignRight
                            text: line.modelData.questions
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurface
                        }
                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: "questions"
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
                Rectangle {
                    visible: line.index < card.subjects.length - 1
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }
            }
        }
    }
}
