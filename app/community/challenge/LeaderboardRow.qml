import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One ranked result: "#" and the rank, the name in bold with a "You" chip on the learner's own
// row, the subjects' codes under it, and the score with "Score" under it. The first three ranks
// are drawn in a highlight colour on a tint; the learner's row takes the primary container
// whatever its rank. Rows cannot be tapped.
Rectangle {
    id: row

    required property int index
    required property int rank
    required property string name
    required property bool isYou
    required property string courseCodes
    required property string score
    required property bool podium

    readonly property color highlight: rank === 1 ? (Theme.dark ? "#F6C453" : "#B7791F")
                                     : rank === 2 ? (Theme.dark ? "#C3CCD6" : "#5F6B7A")
                                     : (Theme.dark ? "#E0A06E" : "#9C4F1F")
    readonly property color rankColor: podium ? highlight : Theme.onSurfaceVariant

    objectName: "leaderboardRow_" + index
    implicitHeight: Math.max(64, content.implicitHeight + 24)
    radius: 12
    color: isYou ? Theme.primaryContainer
                 : podium ? Qt.rgba(highlight.r, highlight.g, highlight.b, Theme.dark ? 0.16 : 0.10)
                          : Theme.cardColor
    border.width: 1
    border.color: isYou ? Theme.primary500 : podium ? Qt.rgba(highlight.r, highlight.g, highlight.b, 0.45) : Theme.outlineVariant

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14

        Label {
            objectName: "rankText"
            Layout.preferredWidth: 44
            textFormat: Text.PlainText
            text: "#" + row.rank
            font.pixelSize: 18
            font.bold: true
            color: row.rankColor
            Accessible.name: "Rank " + row.rank
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "entryName"
                    Layout.fillWidth: implicitWidth > parent.width - youChip.width - 8
                    text: row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.bold: true
                    color: row.isYou ? Theme.onPrimaryContainer : Theme.onSurface
                }
                Rectangle {
                    id: youChip
                    objectName: "youChip"
                    visible: row.isYou
                    implicitWidth: youLabel.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: Theme.primary500
                    Label {
                        id: youLabel
                        anchors.centerIn: parent
                        text: "You"
                        font.pixelSize: 11
                        font.bold: true
                        color: "white"
                    }
                }
                Item { Layout.fillWidth: true }
            }
            Label {
                objectName: "entryCourses"
                Layout.fillWidth: true
                text: row.courseCodes
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: row.isYou ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            }
        }
        ColumnLayout {
            spacing: 0
            Label {
                objectName: "entryScore"
                Layout.alignment: Qt.AlignRight
                textFormat: Text.PlainText
                text: row.score
                font.pixelSize: 18
                font.bold: true
                color: row.podium ? row.highlight : (row.isYou ? Theme.onPrimaryContainer : Theme.onSurface)
            }
            Label {
                Layout.alignment: Qt.AlignRight
                text: "Score"
                font.pixelSize: 11
                color: row.isYou ? Theme.onPrimaryContainer : Theme.onSurfaceVariant
            }
        }
    }
}
