pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "<code> Assessment": a theory result in detail. Left: the legend and the score card (band chip,
// ring, questions, answers, marks earned, the time spent summed over the questions) and the history
// chart of the subject's results; right: the result's assessment table. Side by side
// from 760 wide, else one under the other.
PlatformLayout {
    id: page
    objectName: "theorySubjectResultDetailPage"
    property string routeName
    property string pageName
    // The controller of the theory exam whose result is shown.
    property var routeArgument
    property TheoryExamController controller: routeArgument ? routeArgument : null
    readonly property var result: controller ? controller.result : ({})
    readonly property bool twoColumns: body.width >= 760

    title: (result.courseCode || "") + " Assessment"
    subtitle: "Theory performance details"
    maxWidth: 1040

    Flickable {
        id: body
        objectName: "theoryDetailBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: grid.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: grid
            objectName: "theoryDetailGrid"
            x: 0
            y: 16
            width: body.width
            columns: page.twoColumns ? 2 : 1
            columnSpacing: 20
            rowSpacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 16

                // The legend.
                Flow {
                    Layout.fillWidth: true
                    spacing: 16
                    Repeater {
                        model: [ { icon: "emoji_events", word: "Excellent", value: 100 },
                                 { icon: "thumb_up", word: "Good", value: 70 },
                                 { icon: "trending_up", word: "Needs work", value: 40 } ]
                        delegate: Row {
                            id: key
                            required property var modelData
                            spacing: 6
                            MaterialIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: key.modelData.icon
                                size: 18
                                color: FixedColors.performanceColor(key.modelData.value)
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: key.modelData.word
                                textFormat: Text.PlainText
                                color: FixedColors.performanceColor(key.modelData.value)
                            }
                        }
                    }
                }

                // The score card.
                Rectangle {
                    objectName: "theoryScoreCard"
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 40
                    radius: 18
                    color: Theme.semantic.surface
                    border.width: 1
                    border.color: Theme.outlineVariant

                    ColumnLayout {
                        id: card
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 14
                        RowLayout {
                            Layout.fillWidth: true
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    text: page.result.courseCode || ""
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    font.pixelSize: 18
                                    color: Theme.onSurface
                                }
                                Label {
                                    text: "Performance Assessment"
                                    color: Theme.onSurfaceVariant
                                }
                            }
                            Rectangle {
                                objectName: "theoryBandChip"
                                visible: (page.controller !== null && page.controller.evaluated)
                                implicitWidth: chipText.implicitWidth + 24
                                implicitHeight: chipText.implicitHeight + 10
                                radius: height / 2
                                color: FixedColors.performanceColor(page.result.percent || 0)
                                Label {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: page.result.band || ""
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    color: "white"
                                }
                            }
                            Rectangle {
                                visible: !(page.controller !== null && page.controller.evaluated)
                                implicitWidth: pendingText.implicitWidth + 24
                                implicitHeight: pendingText.implicitHeight + 10
                                radius: height / 2
                                color: Theme.semantic.info
                                Label {
                                    id: pendingText
                                    anchors.centerIn: parent
                                    text: "Awaiting evaluation"
                                    font.bold: true
                                    color: "white"
                                }
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 24
                            CircularScore {
                                objectName: "theoryDetailRing"
                                implicitWidth: 110
                                implicitHeight: 110
                                percentage: page.result.percent || 0
                                evaluated: (page.controller !== null && page.controller.evaluated)
                                centerText: page.result.percentText || ""
                            }
                            GridLayout {
                                Layout.fillWidth: true
                                columns: 2
                                columnSpacing: 12
                                rowSpacing: 8
                                Label { text: "Total Questions"; color: Theme.onSurfaceVariant }
                                Label { objectName: "theoryDetailTotal"; text: "" + (page.result.questions || 0); textFormat: Text.PlainText; font.bold: true; color: Theme.onSurface }
                                Label { text: "Questions Attempted"; color: Theme.onSurfaceVariant }
                                Label { objectName: "theoryDetailAttempted"; text: "" + (page.result.answered || 0); textFormat: Text.PlainText; font.bold: true; color: Theme.onSurface }
                                Label { text: "Marks Earned"; color: Theme.onSurfaceVariant }
                                Label { objectName: "theoryDetailMarks"; text: (page.controller !== null && page.controller.evaluated) ? page.result.marks : "-"; textFormat: Text.PlainText; font.bold: true; color: Theme.onSurface }
                            }
                        }
                        RowLayout {
                            spacing: 6
                            MaterialIcon { name: "schedule"; size: 18; color: Theme.onSurfaceVariant }
                            Label {
                                objectName: "theoryDetailTimeSpent"
                                text: page.result.timeSpentText || ""
                                textFormat: Text.PlainText
                                color: Theme.onSurfaceVariant
                            }
                        }
                    }
                }

                // The learner's earlier results of this subject.
                CourseResultHistoryChart {
                    objectName: "theoryHistoryChart"
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    courseId: page.result.courseId || 0
                    courseCode: page.result.courseCode || ""
                }
            }

            // The right column: the result table of the subject-detail views.
            Item {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                implicitHeight: resultTable.implicitHeight
                // Given its width directly: the table's columns follow the width it is given.
                TopicResultDisplayTheory {
                    id: resultTable
                    objectName: "theoryResultTable"
                    width: parent.width
                    result: page.controller ? page.controller.resultRecord : undefined
                }
            }
        }
    }
}
