import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The questions and answers, one expandable FaqSlab each, collapsed at first.
ListView {
    id: list
    objectName: "faqList"
    clip: true
    spacing: 8
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    model: FaqListModel {}
    delegate: FaqSlab {
        required property int index
        required question
        required answer
        objectName: "faq_" + index
        width: ListView.view.width
    }
}
