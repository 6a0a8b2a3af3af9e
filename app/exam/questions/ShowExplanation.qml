import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The explanation of a question with its key (and topic), and its video lesson when it has one;
// nothing unless the exam's display options and the mode allow it.
Column {
    id: root
    objectName: "showExplanation"
    required property ExamQuestionState questionState

    visible: questionState.explanationShown
    spacing: 5
    topPadding: 5

    Label {
        text: "Explanation"
        font.bold: true
        font.pixelSize: 17
        color: Theme.onSurface
    }
    DisplayQuestionHtml {
        objectName: "explanationHtml"
        width: root.width
        html: root.questionState.explanationHtml
        imageRule: root.questionState.imageRule
    }
    Loader {
        objectName: "explanationVideo"
        active: root.questionState.videoLink.length > 0
        visible: active
        sourceComponent: YoutubeButton {}
        onLoaded: {
            const button = item as YoutubeButton
            button.title = Qt.binding(() => root.questionState.videoTitle)
            button.link = Qt.binding(() => root.questionState.videoLink)
        }
    }
}
