pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The learner's previous results of one subject as bars, newest at the left (at most 20): the
// title "Previous <code> Results" and a 200-pixel chart with a value axis 0 to 100 on both sides,
// the dates below, grid lines and a border. Pointing at or pressing a bar shows its result. The
// bars are drawn here (rounded 4-pixel corners, 25 wide); nothing is shown while the learner has
// no stored result of the subject, or when they cannot be read.
Item {
    id: root
    objectName: "courseResultHistoryChart"

    // The subject: only its id and course code are needed.
    property int courseId: 0
    property string courseCode

    readonly property alias history: history
    readonly property int chartHeight: 200
    readonly property int bottomReserved: 30
    readonly property int sideReserved: 44
    readonly property color barColor: Theme.primary
    readonly property color lineColor: Theme.outlineVariant

    // Bars to show: a read that failed shows none (its failure is logged).
    readonly property bool shown: !history.loading && history.errorText.length === 0 && history.bars.count > 0

    implicitHeight: history.loading ? loading.implicitHeight : (root.shown ? content.implicitHeight : 0)
    visible: implicitHeight > 0

    CourseResultHistory {
        id: history
        courseId: root.courseId
        courseCode: root.courseCode
    }

    Loading {
        id: loading
        objectName: "historyLoading"
        width: root.width
        compact: true
        visible: history.loading
    }

    Column {
        id: content
        objectName: "historyContent"
        width: root.width
        visible: root.shown
        topPadding: 10
        spacing: 5

        Label {
            objectName: "historyTitle"
            width: parent.width
            text: history.heading
            textFormat: Text.PlainText
            font.bold: true
            color: Theme.onSurface
            elide: Text.ElideRight
        }

        Item {
            id: chart
            objectName: "historyChart"
            width: parent.width
            height: root.chartHeight
            Accessible.role: Accessible.Chart
            Accessible.name: history.accessibleLabel

            // The plot area between the axes.
            Item {
                id: plot
                x: root.sideReserved
                width: Math.max(0, chart.width - 2 * root.sideReserved)
                height: chart.height - root.bottomReserved

                // Horizontal grid lines at every 20, and one vertical line per bar.
                Repeater {
                    model: 6
                    delegate: Rectangle {
                        required property int index
                        width: plot.width
                        height: 1
                        y: Math.round(plot.height - index * plot.height / 5)
                        color: root.lineColor
                        opacity: 0.7
                    }
                }
                Repeater {
                    model: history.bars.count
                    delegate: Rectangle {
                        required property int index
                        width: 1
                        height: plot.height
                        x: Math.round((index + 0.5) * plot.width / Math.max(1, history.bars.count))
                        color: root.lineColor
                        opacity: 0.4
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.outline
                }

                Repeater {
                    objectName: "historyBars"
                    model: history.bars
                    delegate: Item {
                        id: group
                        objectName: "historyBar_" + index
                        required property int index
                        required property double percent
                        required property string percentText
                        required property string title
                        readonly property real centre: (index + 0.5) * plot.width / Math.max(1, history.bars.count)
                        x: centre - width / 2
                        width: 25
                        height: plot.height

                        Rectangle {
                            id: bar
                            objectName: "historyBarFill"
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: Math.max(0, Math.min(100, group.percent)) / 100 * plot.height
                            // Rounded at the top only: the bottom corners are squared by the patch.
                            radius: Math.min(4, height / 2)
                            color: pointer.hovered || press.pressed ? Qt.darker(root.barColor, 1.15) : root.barColor
                            Behavior on height { NumberAnimation { duration: Theme.accessible(150); easing.type: Easing.Linear } }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: Math.min(parent.height, parent.radius)
                                color: parent.color
                            }
                        }
                        HoverHandler { id: pointer }
                        TapHandler { id: press }

                        Rectangle {
                            objectName: "historyTooltip"
                            visible: pointer.hovered || press.pressed
                            z: 10
                            width: tipColumn.implicitWidth + 16
                            height: tipColumn.implicitHeight + 12
                            radius: 6
                            color: Qt.rgba(0.16, 0.17, 0.2, 0.92)
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: Math.max(-height - 4, parent.height - bar.height - height - 6)
                            Column {
                                id: tipColumn
                                anchors.centerIn: parent
                                Label {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: group.title
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.bold: true
                                    font.pointSize: 13.5
                                }
                                Label {
                                    objectName: "historyTooltipValue"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: group.percentText
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pointSize: 12
                                }
                            }
                        }
                    }
                }
            }

            // Value titles on both sides.
            Repeater {
                model: 6
                delegate: Item {
                    id: tick
                    required property int index
                    y: plot.height - index * plot.height / 5
                    Label {
                        x: root.sideReserved - width - 6
                        y: -height / 2
                        text: String(tick.index * 20)
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.onSurfaceVariant
                    }
                    Label {
                        x: root.sideReserved + plot.width + 6
                        y: -height / 2
                        text: String(tick.index * 20)
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            // The dates below the bars.
            Repeater {
                model: history.bars.count
                delegate: Label {
                    required property int index
                    objectName: "historyDate_" + index
                    readonly property real slot: plot.width / Math.max(1, history.bars.count)
                    x: plot.x + (index + 0.5) * slot - width / 2
                    y: plot.height + 6
                    width: Math.min(implicitWidth, Math.max(slot, 60))
                    text: history.dateAt(index)
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: Theme.onSurfaceVariant
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    // Many narrow bars: every other date, so that the titles stay legible.
                    visible: slot >= 62 || index % Math.ceil(62 / Math.max(1, slot)) === 0
                }
            }
        }
    }
}
