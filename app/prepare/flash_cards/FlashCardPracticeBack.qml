import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// The back of a card: whether the chosen option was right, the answer and the explanation.
FlashCardPracticeCardLayout {
    id: back
    objectName: "flashCardBack"
    required property ExamQuestionState questionState
    property bool correct: false
    property string bannerText
    property string answerText

    Rectangle {
        objectName: "flashCardBanner"
        width: parent.width
        implicitHeight: bannerRow.implicitHeight + 24
        radius: 8
        color: back.correct ? (Theme.dark ? Qt.rgba(0.26, 0.63, 0.28, 0.118) : "#E8F5E9")
                            : (Theme.dark ? Qt.rgba(0.96, 0.26, 0.21, 0.118) : "#FFEBEE")
        RowLayout {
            id: bannerRow
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10
            MaterialIcon {
                name: back.correct ? "check_circle" : "cancel"
                color: back.correct ? "#43A047" : "#E53935"
            }
            Label {
                objectName: "flashCardBannerText"
                Layout.fillWidth: true
                text: back.bannerText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 20
                color: back.correct ? (Theme.dark ? "#81C784" : "#2E7D32") : (Theme.dark ? "#EF9A9A" : "#C62828")
            }
        }
    }
    Label {
        objectName: "flashCardAnswer"
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: back.answerText
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 20
        color: Theme.onSurface
    }
    ShowExplanation {
        width: parent.width
        questionState: back.questionState
    }
}
