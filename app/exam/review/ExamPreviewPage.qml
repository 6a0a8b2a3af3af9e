pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "/exam-preview-page": the breakdown of a saved result, one slab per subject. The exam is
// rebuilt in review mode and the result dialog opens by itself once it is ready.
PlatformLayout {
    id: page
    objectName: "examPreviewPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Result breakdown"
    subtitle: "Review how you performed in each subject"
    maxWidth: 960
    // Made by the app bar from its own file (a component of this file could not be made there).
    actions: Qt.createComponent("ShowOverallResultAction.qml")

    ExamPreviewController {
        id: pageState
        objectName: "examPreviewController"
        result: page.routeArgument
        // Once per load, after the next frame, while the page is still shown.
        onLoadedOnce: dialogTimer.restart()
    }
    Timer {
        id: dialogTimer
        interval: 0
        onTriggered: {
            if (page.visible)
                pageState.showResult()
        }
    }

    AsyncStateMessage {
        objectName: "examPreviewState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : AsyncStateMessage.Type.Error
        title: pageState.loading ? "Preparing your result" : pageState.errorText
        message: pageState.loading ? "" : "The saved result could not be read. Please try again."
        actionLabel: !pageState.loading && pageState.errorText.length > 0 ? "Try again" : ""
        action: !pageState.loading && pageState.errorText.length > 0 ? function() { pageState.retry() } : null
    }

    GridView {
        id: grid
        objectName: "examPreviewSlabs"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0
        readonly property bool twoPerRow: width >= 760
        // Two cells of half the width; the slabs leave 16 between them.
        cellWidth: twoPerRow ? width / 2 : width
        cellHeight: 216
        model: pageState.slabs
        clip: true
        bottomMargin: 32
        ScrollBar.vertical: ScrollBar {}

        delegate: Item {
            id: cell
            required property int index
            required property string title
            required property int correct
            required property int incorrect
            required property int attempted
            required property double progress
            required property string percentText
            required property bool detailsAllowed
            width: grid.cellWidth
            height: grid.cellHeight

            ItemDelegate {
                id: slab
                objectName: "examPreviewSlab_" + cell.index
                x: grid.twoPerRow && cell.index % 2 === 1 ? 8 : 0
                width: grid.twoPerRow ? (grid.width - 16) / 2 : grid.width
                height: grid.cellHeight - 16
                focusPolicy: Qt.StrongFocus
                padding: 16
                Accessible.name: cell.title + ", " + cell.percentText
                background: Rectangle {
                    radius: 16
                    color: slab.down ? Theme.surfaceContainerLow : Theme.cardColor
                    border.width: slab.visualFocus ? 2 : 1
                    border.color: slab.visualFocus ? Theme.primary : Theme.cardBorder
                }
                contentItem: Item {}
                ColumnLayout {
                    x: slab.leftPadding
                    y: slab.topPadding
                    width: slab.availableWidth
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "slabTitle"
                            Layout.fillWidth: true
                            text: cell.title
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        MaterialIcon {
                            objectName: cell.detailsAllowed ? "slabChevron" : "slabLock"
                            name: cell.detailsAllowed ? "chevron_right" : "lock"
                            color: Theme.onSurfaceVariant
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: [
                                { label: "Correct", value: cell.correct, icon: "check_circle", tint: Theme.semantic.success },
                                { label: "Incorrect", value: cell.incorrect, icon: "cancel", tint: Theme.semantic.danger },
                                { label: "Attempted", value: cell.attempted, icon: "edit_note", tint: Theme.semantic.info }
                            ]
                            delegate: ColumnLayout {
                                id: metric
                                required property var modelData
                                objectName: "slabMetric_" + modelData.label
                                readonly property string valueText: String(modelData.value)
                                Layout.fillWidth: true
                                spacing: 2
                                Accessible.role: Accessible.StaticText
                                Accessible.name: modelData.label + " " + valueText
                                MaterialIcon {
                                    name: metric.modelData.icon
                                    size: 20
                                    color: metric.modelData.tint
                                }
                                Label {
                                    text: metric.valueText
                                    textFormat: Text.PlainText
                                    font.pixelSize: 18
                                    font.weight: Font.ExtraBold
                                    color: Theme.onSurface
                                }
                                Label {
                                    text: metric.modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Theme.onSurfaceVariant
                                }
                            }
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        ProgressBar {
                            Layout.fillWidth: true
                            from: 0
                            to: 1
                            value: cell.progress
                        }
                        Label {
                            objectName: "slabPercent"
                            text: cell.percentText
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurface
                        }
                    }
                    RowLayout {
                        visible: !cell.detailsAllowed
                        spacing: 4
                        MaterialIcon { name: "lock"; size: 14; color: Theme.onSurfaceVariant }
                        Label {
                            text: "Detailed review disabled by tutor"
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
                onClicked: pageState.openSubject(cell.index)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
}
