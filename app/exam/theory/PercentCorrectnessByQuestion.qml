import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// A question's mark as a badge: a check and the success colour from 50 up, a rising chart and the
// warning colour below.
Rectangle {
    id: badge
    objectName: "percentCorrectnessByQuestion"

    // The mark in per cent (0 when the question has no activity).
    property real score: 0
    readonly property bool success: TheoryResultFormat.questionScoreIsSuccess(score)
    readonly property color tone: success ? Theme.semantic.success : Theme.semantic.warning
    readonly property string text: TheoryResultFormat.questionScoreText(score)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: 10
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.10)
    border.width: 1
    border.color: tone
    Accessible.role: Accessible.StaticText
    Accessible.name: "Question score " + TheoryResultFormat.questionScoreText(score).replace("% scored", "") + " percent"

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        MaterialIcon {
            objectName: "scoreBadgeIcon"
            name: badge.success ? "check_circle" : "trending_up"
            size: 18
            color: badge.tone
        }
        Label {
            objectName: "scoreBadgeText"
            text: badge.text
            textFormat: Text.PlainText
            font.bold: true
            color: badge.tone
        }
    }
}
