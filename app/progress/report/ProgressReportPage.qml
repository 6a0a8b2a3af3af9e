import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// "/progress-report": choose a range of days, see what was studied in it next to the days before,
// and keep it as a PDF. The optional route argument is a ProgressReportPageArgs.
PlatformLayout {
    id: page
    objectName: "progressReportPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: reportController
    readonly property string view: reportController.view

    title: "Progress Report"
    subtitle: "Generate and compare your study progress"
    actions: shareActionComponent

    ProgressReportPageController {
        id: reportController
        objectName: "progressReportController"
        argument: page.routeArgument
    }
    Component.onCompleted: reportController.start()

    readonly property color deepOrange: Theme.dark ? "#FF8A65" : "#E64A19"
    readonly property color successColor: Theme.semantic.success.a > 0 ? Theme.semantic.success : "#2E7D32"
    readonly property color cardColor: Theme.dark ? "#262A2E" : "#FFFFFF"
    readonly property color cardBorder: Theme.outlineVariant

    // The sections below are Components (made by the layouts and the app bar) that read the page's
    // controller by id, which qmllint cannot follow into a Component.
    // qmllint disable unqualified
    Component {
        id: shareActionComponent
        ToolButton {
            objectName: "sharePdfAction"
            enabled: reportController.hasReport && !reportController.sharing
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: "Share PDF"
            Accessible.name: "Share PDF"
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                BusyIndicator {
                    objectName: "sharePdfActionSpinner"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    padding: 0
                    visible: reportController.sharing
                    running: visible
                    Material.accent: "white"
                }
                MaterialIcon {
                    anchors.centerIn: parent
                    visible: !reportController.sharing
                    name: "picture_as_pdf"
                    color: "white"
                    opacity: parent.parent.enabled ? 1 : 0.5
                }
            }
            onClicked: reportController.sharePdf()
        }
    }

    Item {
        id: bodyArea
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0

        AsyncStateMessage {
            objectName: "reportLoading"
            anchors.fill: parent
            visible: page.view === "loading"
            type: AsyncStateMessage.Type.Loading
            title: "Generating progress report"
        }
        AsyncStateMessage {
            objectName: "reportError"
            anchors.fill: parent
            visible: page.view === "error"
            type: AsyncStateMessage.Type.Error
            title: "Unable to generate report"
            message: "Your report could not be generated. Your study activity is safe."
            actionLabel: "Try again"
            action: function() { reportController.generate() }
        }

        Flickable {
            id: scroller
            objectName: "reportScroller"
            anchors.fill: parent
            visible: page.view === "dates" || page.view === "empty" || page.view === "report"
            contentWidth: width
            contentHeight: content.height + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Loader {
                id: content
                width: scroller.width
                sourceComponent: page.view === "report" ? (width >= 900 ? twoColumns : oneColumn)
                                                        : (page.view === "empty" || page.view === "dates" ? datesOnly : null)
            }
        }
    }

    // Only the date toolbar (and, for an empty range, the empty panel).
    Component {
        id: datesOnly
        ColumnLayout {
            spacing: 16
            Loader { Layout.fillWidth: true; sourceComponent: dateToolbar }
            EmptyRecords {
                objectName: "reportEmpty"
                visible: page.view === "empty"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                title: "No study activity was found for this duration."
                icon: "hourglass_empty"
            }
        }
    }

    Component {
        id: oneColumn
        ColumnLayout {
            spacing: 16
            Loader { Layout.fillWidth: true; sourceComponent: dateToolbar }
            Loader { Layout.fillWidth: true; sourceComponent: heroSummary }
            Loader { Layout.fillWidth: true; sourceComponent: metricsGrid }
            Loader { Layout.fillWidth: true; sourceComponent: highlights }
            Loader { Layout.fillWidth: true; sourceComponent: focusTopics }
            Loader { Layout.fillWidth: true; sourceComponent: comparison }
            Loader { Layout.fillWidth: true; sourceComponent: shareButton }
        }
    }

    Component {
        id: twoColumns
        RowLayout {
            spacing: 20
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 16
                Loader { Layout.fillWidth: true; sourceComponent: dateToolbar }
                Loader { Layout.fillWidth: true; sourceComponent: heroSummary }
                Loader { Layout.fillWidth: true; sourceComponent: highlights }
                Loader { Layout.fillWidth: true; sourceComponent: focusTopics }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 16
                Loader { Layout.fillWidth: true; sourceComponent: metricsGrid }
                Loader { Layout.fillWidth: true; sourceComponent: comparison }
                Loader { Layout.fillWidth: true; sourceComponent: shareButton }
            }
        }
    }

    component SectionTitle: Label {
        font.pixelSize: 17
        font.weight: Font.DemiBold
        color: Theme.onSurface
        wrapMode: Text.Wrap
    }

    component DateButton: Button {
        id: dateButton
        property string label
        property string dateText
        flat: true
        hoverEnabled: true
        Accessible.name: label + " " + dateText
        padding: 12
        background: Rectangle {
            radius: 12
            color: dateButton.hovered ? (Theme.dark ? "#33FFFFFF" : "#0F000000") : "transparent"
            border.width: 1
            border.color: Theme.outlineVariant
        }
        contentItem: RowLayout {
            spacing: 10
            MaterialIcon { name: "calendar_today"; size: 20; color: Theme.primary500 }
            ColumnLayout {
                spacing: 0
                Layout.fillWidth: true
                Label { text: dateButton.label; font.pixelSize: 12; color: Theme.onSurfaceVariant }
                Label {
                    text: dateButton.dateText
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.onSurface
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
            }
        }
    }

    Component {
        id: dateToolbar
        ColumnLayout {
            id: toolbar
            objectName: "reportDateToolbar"
            spacing: 10
            readonly property bool narrow: width < 680
            Label {
                objectName: "reportErrorText"
                visible: reportController.errorText.length > 0
                Layout.fillWidth: true
                text: reportController.errorText
                color: Theme.error
                wrapMode: Text.Wrap
            }
            GridLayout {
                Layout.fillWidth: true
                columns: toolbar.narrow ? 2 : 3
                columnSpacing: 10
                rowSpacing: 10
                DateButton {
                    objectName: "startDateButton"
                    Layout.fillWidth: true
                    label: "Start"
                    dateText: reportController.startText
                    onClicked: reportController.pickStartDate()
                }
                DateButton {
                    objectName: "endDateButton"
                    Layout.fillWidth: true
                    label: "End"
                    dateText: reportController.endText
                    onClicked: reportController.pickEndDate()
                }
                BrandElevatedButton {
                    objectName: "generateReportButton"
                    Layout.columnSpan: toolbar.narrow ? 2 : 1
                    Layout.fillWidth: toolbar.narrow
                    Layout.preferredHeight: 52
                    label: "Generate Report"
                    iconName: "insights"
                    onClicked: reportController.generate()
                }
            }
        }
    }

    component Pill: Rectangle {
        id: pill
        property string iconName
        property string text
        radius: height / 2
        color: "#33FFFFFF"
        implicitHeight: pillRow.implicitHeight + 12
        implicitWidth: pillRow.implicitWidth + 24
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 24)
            spacing: 6
            MaterialIcon { name: pill.iconName; size: 18; color: "white" }
            Label {
                text: pill.text
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    Component {
        id: heroSummary
        Rectangle {
            id: hero
            objectName: "reportHero"
            radius: 18
            implicitHeight: heroColumn.implicitHeight + 40
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.primary700 }
                GradientStop { position: 1; color: Theme.primary500 }
            }
            ColumnLayout {
                id: heroColumn
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 8
                Label {
                    objectName: "heroDateLabel"
                    text: reportController.dateLabel
                    color: "#E6FFFFFF"
                    font.pixelSize: 13
                }
                Label {
                    objectName: "heroSummaryText"
                    Layout.fillWidth: true
                    text: reportController.summaryText
                    color: "white"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Pill {
                        objectName: "heroStrongestPill"
                        width: Math.min(implicitWidth, heroColumn.width)
                        iconName: "emoji_events"
                        text: reportController.strongestSubject
                    }
                    Pill {
                        objectName: "heroReadinessPill"
                        width: Math.min(implicitWidth, heroColumn.width)
                        iconName: reportController.readinessRising ? "trending_up" : "trending_down"
                        text: reportController.readinessPill
                    }
                }
            }
        }
    }

    component Card: Rectangle {
        radius: 14
        color: Theme.dark ? "#262A2E" : "#FFFFFF"
        border.width: 1
        border.color: Theme.outlineVariant
    }

    component MetricCard: Card {
        id: metric
        property color upColor: Theme.semantic.success.a > 0 ? Theme.semantic.success : "#2E7D32"
        property color downColor: Theme.dark ? "#FF8A65" : "#E64A19"
        property string title
        property string value
        property string note
        implicitHeight: metricColumn.implicitHeight + 28
        ColumnLayout {
            id: metricColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 4
            Label { text: metric.title; color: Theme.onSurfaceVariant; font.pixelSize: 13 }
            Label {
                text: metric.value
                color: Theme.onSurface
                font.pixelSize: 24
                font.weight: Font.Bold
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            Label {
                visible: metric.note.length > 0
                text: metric.note
                color: metric.note.charAt(0) === "-" ? metric.downColor : metric.upColor
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }

    Component {
        id: metricsGrid
        GridLayout {
            objectName: "reportMetrics"
            columns: width >= 460 ? 2 : 1
            columnSpacing: 12
            rowSpacing: 12
            MetricCard {
                objectName: "metricQuestions"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Questions"
                value: reportController.questionsText
            }
            MetricCard {
                objectName: "metricStudyTime"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Study time"
                value: reportController.studyTimeText
            }
            MetricCard {
                objectName: "metricAccuracy"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Accuracy"
                value: reportController.accuracyText
                note: reportController.accuracyMovement
            }
            MetricCard {
                objectName: "metricReadiness"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                title: "Readiness"
                value: reportController.readinessText
                note: reportController.readinessMovement
            }
        }
    }

    component HighlightTile: Card {
        id: tile
        property string title
        property string value
        property color accent
        property string iconName
        implicitHeight: tileColumn.implicitHeight + 28
        ColumnLayout {
            id: tileColumn
            x: 14
            y: 14
            width: parent.width - 28
            spacing: 6
            // The icon sits in the title's left padding at its first line, placed by anchors: in
            // a row layout beside the wrapping title it was left below the row, over the value.
            Label {
                objectName: "highlightTitle"
                Layout.fillWidth: true
                leftPadding: 24
                text: tile.title
                color: tile.accent
                font.pixelSize: 13
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                MaterialIcon {
                    objectName: "highlightIcon"
                    anchors.left: parent.left
                    anchors.top: parent.top
                    size: 18
                    name: tile.iconName
                    color: tile.accent
                }
            }
            Label {
                objectName: "highlightValue"
                Layout.fillWidth: true
                text: tile.value
                color: Theme.onSurface
                font.pixelSize: 15
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }

    Component {
        id: highlights
        ColumnLayout {
            objectName: "reportHighlights"
            spacing: 10
            SectionTitle { text: "Highlights" }
            GridLayout {
                Layout.fillWidth: true
                columns: width >= 560 ? 3 : 1
                columnSpacing: 10
                rowSpacing: 10
                HighlightTile {
                    objectName: "highlightStrongest"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: "Strongest subject"
                    value: reportController.strongestSubject
                    accent: page.successColor
                    iconName: "emoji_events"
                }
                HighlightTile {
                    objectName: "highlightWeakest"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: "Weakest subject"
                    value: reportController.weakestSubject
                    accent: page.deepOrange
                    iconName: "warning_amber"
                }
                HighlightTile {
                    objectName: "highlightImprovement"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    title: "Biggest improvement"
                    value: reportController.biggestImprovement
                    accent: Theme.primary500
                    iconName: "trending_up"
                }
            }
        }
    }

    Component {
        id: focusTopics
        ColumnLayout {
            objectName: "reportFocusTopics"
            spacing: 10
            SectionTitle { text: "Focus next week" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: reportController.topicsToFocus
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        objectName: "focusChip"
                        radius: 16
                        color: Theme.dark ? "#2E3A3A" : Theme.primary50
                        border.width: 1
                        border.color: Theme.outlineVariant
                        width: Math.min(chipLabel.implicitWidth + 28, parent ? parent.width : 300)
                        height: chipLabel.implicitHeight + 14
                        Label {
                            id: chipLabel
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 28
                            text: chip.modelData
                            color: Theme.onSurface
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    Component {
        id: comparison
        Card {
            objectName: "reportComparison"
            implicitHeight: comparisonColumn.implicitHeight + 28
            ColumnLayout {
                id: comparisonColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 12
                SectionTitle {
                    objectName: "comparisonTitle"
                    text: reportController.comparisonTitle
                }
                Repeater {
                    model: reportController.periods
                    delegate: GridLayout {
                        id: periodRow
                        required property string label
                        required property real fraction
                        required property string summary
                        objectName: "comparisonRow"
                        Layout.fillWidth: true
                        readonly property bool oneLine: width >= 430
                        columns: oneLine ? 3 : 2
                        columnSpacing: 12
                        rowSpacing: 4
                        Label {
                            objectName: "comparisonLabel"
                            text: periodRow.label
                            color: Theme.onSurface
                            font.weight: Font.DemiBold
                            Layout.preferredWidth: periodRow.oneLine ? 80 : -1
                            Layout.fillWidth: !periodRow.oneLine
                        }
                        ScoreBar {
                            objectName: "comparisonBar"
                            visible: periodRow.oneLine
                            Layout.fillWidth: true
                            value: periodRow.fraction
                        }
                        Label {
                            objectName: "comparisonSummary"
                            text: periodRow.summary
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 13
                            Layout.alignment: Qt.AlignRight
                        }
                        ScoreBar {
                            visible: !periodRow.oneLine
                            Layout.columnSpan: 2
                            Layout.fillWidth: true
                            value: periodRow.fraction
                        }
                    }
                }
            }
        }
    }

    Component {
        id: shareButton
        BrandElevatedButton {
            objectName: "sharePdfButton"
            label: "Share as PDF"
            iconName: "share"
            isLoading: reportController.sharing
            implicitHeight: 48
            onClicked: reportController.sharePdf()
        }
    }
}
