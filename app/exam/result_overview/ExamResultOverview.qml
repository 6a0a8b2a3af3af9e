pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The outcome of a scored exam: the overall score with its band and average, one tile per subject
// (into the subject's details unless the tutor hides them) and the way to the study coach.
ScrollView {
    id: overview
    objectName: "examResultOverview"

    // The scored exam (a std::shared_ptr<Exam>).
    property var exam
    // Just before the overview opens another page.
    signal leaving()

    readonly property alias model: figures
    readonly property color accent: figures.successAccent ? Theme.semantic.success : Theme.semantic.warning

    contentWidth: availableWidth
    clip: true

    ExamResultOverviewModel {
        id: figures
        exam: overview.exam
    }

    ColumnLayout {
        width: overview.availableWidth
        spacing: 12

        Label {
            objectName: "resultOverviewError"
            Layout.fillWidth: true
            Layout.margins: 24
            visible: !figures.scored
            text: figures.unscoredText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.error
        }

        // The hero: overall score, band and average.
        Rectangle {
            objectName: "resultHero"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            visible: figures.scored
            implicitHeight: heroColumn.implicitHeight + 40
            radius: 20
            color: Qt.rgba(overview.accent.r, overview.accent.g, overview.accent.b, Theme.dark ? 0.16 : 0.08)
            border.width: 1
            border.color: Qt.rgba(overview.accent.r, overview.accent.g, overview.accent.b, 0.4)
            Accessible.role: Accessible.StaticText
            Accessible.name: figures.accessibleLabel

            ColumnLayout {
                id: heroColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 20
                spacing: 8

                RowLayout {
                    spacing: 16
                    MaterialIcon {
                        name: "emoji_events"
                        size: 44
                        color: overview.accent
                    }
                    ColumnLayout {
                        spacing: 2
                        Label {
                            text: "Overall score"
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 14
                        }
                        Label {
                            objectName: "resultHeroScore"
                            text: figures.scoreText
                            textFormat: Text.PlainText
                            color: Theme.onSurface
                            font.pixelSize: 34
                            font.weight: Font.ExtraBold
                        }
                    }
                }
                RowLayout {
                    spacing: 6
                    MaterialIcon {
                        name: figures.successAccent ? "trending_up" : "insights"
                        size: 20
                        color: overview.accent
                    }
                    Label {
                        objectName: "resultHeroAverage"
                        Layout.fillWidth: true
                        text: figures.averageLine
                        textFormat: Text.PlainText
                        color: overview.accent
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                }
                ProgressBar {
                    objectName: "resultHeroProgress"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: figures.progress
                    Material.accent: overview.accent
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            visible: figures.scored
            text: "Performance by subject"
            font.pixelSize: 18
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            visible: figures.scored
            text: "Open a subject to review its questions and explanations."
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }

        Repeater {
            model: figures
            delegate: ItemDelegate {
                id: tile
                required property int index
                required property string courseCode
                required property string percentText
                required property string countsText
                required property bool detailsAllowed
                required property string accessibleText
                objectName: "resultSubjectTile_" + index
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                focusPolicy: detailsAllowed ? Qt.StrongFocus : Qt.NoFocus
                hoverEnabled: detailsAllowed
                padding: 12
                Accessible.name: accessibleText
                background: Rectangle {
                    radius: 16
                    color: tile.down ? Theme.surfaceContainerLow : Theme.semantic.surface
                    border.width: tile.visualFocus ? 2 : 1
                    border.color: tile.visualFocus ? Theme.primary : Theme.outlineVariant
                }
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 48
                        implicitHeight: 48
                        radius: 12
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                        Label {
                            objectName: "resultSubjectPercent"
                            anchors.centerIn: parent
                            text: tile.percentText
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.primary
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "resultSubjectCode"
                            Layout.fillWidth: true
                            text: tile.courseCode
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.onSurface
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "resultSubjectCounts"
                            Layout.fillWidth: true
                            text: tile.countsText
                            textFormat: Text.PlainText
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }
                    MaterialIcon {
                        objectName: tile.detailsAllowed ? "resultSubjectChevron" : "resultSubjectLock"
                        name: tile.detailsAllowed ? "chevron_right" : "lock"
                        color: Theme.onSurfaceVariant
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: !tile.detailsAllowed
                            acceptedButtons: Qt.NoButton
                            ToolTip.visible: !tile.detailsAllowed && containsMouse
                            ToolTip.text: "Detailed review is disabled by your tutor"
                        }
                    }
                }
                onClicked: {
                    if (!tile.detailsAllowed)
                        return
                    overview.leaving()
                    overview.model.openSubject(tile.index)
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }

        Button {
            id: printButton
            objectName: "resultPrintButton"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 8
            visible: figures.scored
            focusPolicy: Qt.StrongFocus
            text: "Print result summary"
            Accessible.name: text
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                MaterialIcon { name: "print"; color: Theme.onPrimary; size: 20 }
                Label {
                    text: "Print result summary"
                    color: Theme.onPrimary
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle {
                implicitHeight: 44
                radius: 10
                color: printButton.down ? Qt.darker(Theme.primary, 1.15) : Theme.primary
                border.width: printButton.visualFocus ? 2 : 0
                border.color: Theme.onSurface
            }
            // The preview opens over the result dialog, which stays beneath it.
            onClicked: DialogService.open("qrc:/BrightPath/Exam/summary/PrintPreviewDialog.qml", { exam: overview.exam })
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }

        Button {
            id: coachButton
            objectName: "resultStudyCoachButton"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 4
            Layout.bottomMargin: 24
            visible: figures.scored
            flat: true
            focusPolicy: Qt.StrongFocus
            text: "Ask Study Coach what to study next"
            icon.name: ""
            Accessible.name: text
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                MaterialIcon { name: "school"; color: Theme.primary; size: 20 }
                Label {
                    text: "Ask Study Coach what to study next"
                    color: Theme.primary
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle {
                implicitHeight: 44
                radius: 10
                color: "transparent"
                border.width: coachButton.visualFocus ? 2 : 1
                border.color: Theme.primary
            }
            onClicked: {
                overview.leaving()
                figures.openStudyCoach()
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
