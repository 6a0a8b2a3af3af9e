import BrightPath.Content

// Content HTML whose text the learner can select and copy (announcements, help texts).
HtmlDisplay {
    objectName: "selectableHtmlDisplay"
    selectable: true
}
