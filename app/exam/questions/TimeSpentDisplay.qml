import QtQuick
import QtQuick.Controls
import BrightPath.Core

// "Time Spent: 1min 15secs" under a question in review; nothing in other modes (give it
// ExamQuestionState.timeSpentText).
Label {
    id: root
    objectName: "timeSpentDisplay"
    visible: text.length > 0
    color: Theme.primary500
    font.pixelSize: 15
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
