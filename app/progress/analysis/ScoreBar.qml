import QtQuick
import QtCharts
import BrightPath.Core
// Delegates read their model roles and the page's controller by name, and some property types
// (qlonglong, the chart axes) are not described to the linter.
// qmllint disable import type property

// A horizontal percent bar filled to value (0 to 1, kept within) on a pale track: one bar of a
// percent bar chart, the filled share in color and the rest in trackColor, with no axes, legend or
// margins. Screen readers hear label with valueText.
Item {
    id: bar
    property real value: 0
    property color color: Theme.primary500
    property color trackColor: Theme.dark ? "#3A3A3A" : "#E8EEF0"
    property string label
    property string valueText
    readonly property real shownValue: Math.max(0, Math.min(1, isNaN(value) ? 0 : value))

    implicitWidth: 120
    implicitHeight: 10
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label
    Accessible.description: valueText

    ChartView {
        id: chart
        objectName: "scoreBarChart"
        anchors.fill: parent
        legend.visible: false
        backgroundColor: "transparent"
        plotAreaColor: "transparent"
        backgroundRoundness: 0
        dropShadowEnabled: false
        antialiasing: false
        animationOptions: ChartView.NoAnimation
        margins.left: 0
        margins.right: 0
        margins.top: 0
        margins.bottom: 0
        // The whole item is the plot: the automatic layout leaves no room for a plot this low.
        plotArea: Qt.rect(0, 0, width, height)

        HorizontalPercentBarSeries {
            id: series
            barWidth: 1
            labelsVisible: false
            axisX: ValueAxis {
                visible: false
                lineVisible: false
                gridVisible: false
                labelsVisible: false
                min: 0
                max: 100
            }
            axisY: BarCategoryAxis {
                visible: false
                lineVisible: false
                gridVisible: false
                labelsVisible: false
                categories: [" "]
            }
            BarSet {
                objectName: "scoreBarFill"
                values: [bar.shownValue * 100]
                color: bar.color
                borderColor: bar.color
                borderWidth: 0
            }
            BarSet {
                values: [100 - bar.shownValue * 100]
                color: bar.trackColor
                borderColor: bar.trackColor
                borderWidth: 0
            }
        }
    }
}
