import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The body of the subject result detail: the legend, the score card and the subject's history on
// one side, the topic table on the other (from 760 wide side by side, else stacked).
Flickable {
    id: root
    objectName: "subjectResultDetailBody"

    // The exam and the subject (a QVariant holding SubjectResultDetailArgs).
    property var argument
    readonly property alias detail: detail
    readonly property bool twoColumns: width >= 760
    readonly property real columnWidth: twoColumns ? (width - 20) / 2 : width

    contentWidth: width
    contentHeight: body.height + 32
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    SubjectResultDetail {
        id: detail
        argument: root.argument
    }

    Item {
        id: body
        y: 16
        width: root.width
        height: root.twoColumns ? Math.max(summary.implicitHeight, topics.visible ? topics.implicitHeight : 0)
                                : summary.implicitHeight + (topics.visible ? 20 + topics.implicitHeight : 0)

        ColumnLayout {
            id: summary
            objectName: "subjectSummaryColumn"
            width: root.columnWidth
            spacing: 0

            // The legend.
            Flow {
                objectName: "performanceLegend"
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: [
                        { label: "Excellent", sample: 100, icon: "workspace_premium" },
                        { label: "Good", sample: 70, icon: "thumb_up" },
                        { label: "Needs work", sample: 40, icon: "trending_up" }
                    ]
                    delegate: Row {
                        id: key
                        required property var modelData
                        spacing: 4
                        MaterialIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: key.modelData.icon
                            size: 18
                            color: FixedColors.performanceColor(key.modelData.sample)
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: key.modelData.label
                            textFormat: Text.PlainText
                            color: Theme.onSurface
                        }
                    }
                }
            }

            // The score card.
            Rectangle {
                objectName: "subjectScoreCard"
                Layout.fillWidth: true
                Layout.topMargin: 12
                implicitHeight: card.implicitHeight + 32
                radius: 16
                color: Theme.cardColor
                border.color: Theme.cardBorder

                ColumnLayout {
                    id: card
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            implicitWidth: 4
                            implicitHeight: 28
                            radius: 2
                            color: Theme.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                objectName: "scoreCardCourse"
                                Layout.fillWidth: true
                                text: detail.courseCode
                                textFormat: Text.PlainText
                                font.bold: true
                                font.pixelSize: 17
                                color: Theme.onSurface
                                elide: Text.ElideRight
                            }
                            Label {
                                text: "Performance Assessment"
                                font.pixelSize: 12
                                color: Theme.onSurfaceVariant
                            }
                        }
                        Rectangle {
                            objectName: "scoreCardBand"
                            implicitWidth: bandText.implicitWidth + 20
                            implicitHeight: bandText.implicitHeight + 8
                            radius: height / 2
                            color: detail.bandColor
                            Label {
                                id: bandText
                                objectName: "scoreCardBandText"
                                anchors.centerIn: parent
                                text: detail.band
                                textFormat: Text.PlainText
                                font.bold: true
                                color: "white"
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 20
                        // The score ring.
                        Item {
                            implicitWidth: 112
                            implicitHeight: 112
                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: "transparent"
                                border.width: 8
                                border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                            }
                            Canvas {
                                id: ring
                                anchors.fill: parent
                                readonly property real share: Math.max(0, Math.min(100, detail.percent)) / 100
                                readonly property color stroke: Theme.primary
                                onShareChanged: requestPaint()
                                onStrokeChanged: requestPaint()
                                onPaint: {
                                    const ctx = getContext("2d")
                                    ctx.reset()
                                    if (share <= 0)
                                        return
                                    ctx.lineWidth = 8
                                    ctx.lineCap = "round"
                                    ctx.strokeStyle = stroke
                                    ctx.beginPath()
                                    ctx.arc(width / 2, height / 2, width / 2 - 4, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI)
                                    ctx.stroke()
                                }
                            }
                            Label {
                                objectName: "scoreRingText"
                                anchors.centerIn: parent
                                text: detail.percentText + "%"
                                textFormat: Text.PlainText
                                font.bold: true
                                font.pixelSize: 20
                                color: Theme.primary
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            Repeater {
                                model: [
                                    { label: "Total Questions", value: detail.total, tint: Theme.primary },
                                    { label: "Questions Attempted", value: detail.attempted, tint: "#FB8C00" },
                                    { label: "Correct Answers", value: detail.correct, tint: "#43A047" }
                                ]
                                delegate: RowLayout {
                                    id: line
                                    required property var modelData
                                    required property int index
                                    objectName: "scoreLabel_" + index
                                    readonly property string valueText: String(modelData.value)
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Rectangle {
                                        implicitWidth: 10
                                        implicitHeight: 10
                                        radius: 5
                                        color: line.modelData.tint
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: line.modelData.label
                                        textFormat: Text.PlainText
                                        color: Theme.onSurfaceVariant
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        text: line.valueText
                                        textFormat: Text.PlainText
                                        font.bold: true
                                        color: Theme.onSurface
                                    }
                                }
                            }
                        }
                    }

                    RowLayout {
                        spacing: 6
                        MaterialIcon {
                            name: "schedule"
                            size: 18
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "scoreCardTimeSpent"
                            text: detail.timeSpentText
                            textFormat: Text.PlainText
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }

            CourseResultHistoryChart {
                objectName: "subjectHistoryChart"
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.preferredHeight: implicitHeight
                courseId: detail.courseId
                courseCode: detail.courseCode
            }
        }

        Loader {
            id: topics
            objectName: "subjectTopicTable"
            x: root.twoColumns ? root.columnWidth + 20 : 0
            y: root.twoColumns ? 0 : summary.implicitHeight + 20
            width: root.columnWidth
            active: detail.hasTopics
            visible: active
            sourceComponent: TopicResultDisplay {}
            onLoaded: (item as TopicResultDisplay).argument = Qt.binding(() => root.argument)
        }
    }
}
