import QtQuick
import BrightPath.Content

// The HTML of a question, instruction, passage, option or explanation, with the content images of
// its question (give the question's imageRule). An empty text takes no room at all.
HtmlDisplay {
    id: root
    objectName: "displayQuestionHtml"
    visible: html.length > 0
}
