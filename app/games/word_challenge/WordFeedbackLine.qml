import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The Word Challenge's feedback line: keeps its height when empty so that the board stays in
// place.
Item {
    id: line
    property string message
    height: 44
    Rectangle {
        id: feedbackBox
        objectName: "wordFeedback"
        property string shown: line.message
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, feedbackText.implicitWidth + 32)
        height: parent.height
        radius: 10
        color: "transparent"
        border.color: Theme.outline
        opacity: shown.length > 0 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.accessible(180) } }
        Accessible.role: Accessible.AlertMessage
        Accessible.name: feedbackText.text
        Label {
            id: feedbackText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, feedbackBox.parent.width - 32)
            text: feedbackBox.shown
            textFormat: Text.PlainText
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
        }
    }
}
