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
    // The report, or only the date toolbar (a range refused before any report was made).
    readonly property bool showsDates: !reportController.loading && reportController.errorText.length === 0
        && (reportController.hasReport || reportController.dateError.length > 0)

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
            visible: reportController.loading
            type: AsyncStateMessage.Type.Loading
            title: "Generating progress report"
        }
        AsyncStateMessage {
            objectName: "reportError"
            anchors.fill: parent
            visible: !reportController.loading && reportController.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: "Unable to generate report"
            message: reportController.errorText
            actionLabel: "Try again"
            action: function() { reportController.retry() }
        }

        Flickable {
            id: scroller
            objectName: "reportScroller"
            anchors.fill: parent
            visible: page.showsDates
            contentWidth: width
            contentHeight: content.height + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Loader {
                id: content
                width: scroller.width
                sourceComponent: !page.showsDates ? null
                    : (reportController.hasReport && !reportController.reportEmpty ? (width >= 900 ? twoColumns : oneColumn) : datesOnly)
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
                visible: reportController.reportEmpty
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

    Component {
        id: dateToolbar
        ReportDateToolbar { controller: reportController }
    }
    Component {
        id: heroSummary
        ReportHero { controller: reportController }
    }
    Component {
        id: metricsGrid
        ReportMetrics { controller: reportController }
    }
    Component {
        id: highlights
        ReportHighlights {
            controller: reportController
            strongColor: page.successColor
            weakColor: page.deepOrange
        }
    }
    Component {
        id: focusTopics
        ReportFocusTopics { controller: reportController }
    }
    Component {
        id: comparison
        ReportComparison { controller: reportController }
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
