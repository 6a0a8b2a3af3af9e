import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The exam page's question menu: bookmark the question on screen, or report an error in it.
Menu {
    id: questionMenu
    required property ExamPageController pageState
    objectName: "examQuestionMenu"
    width: 220
    background: Rectangle {
        implicitWidth: 220
        color: Theme.primary50
        radius: 4
    }
    delegate: MenuItem {
        id: entry
        objectName: "examMenuEntry_" + (action ? action.text : "")
        implicitHeight: 48
        contentItem: Row {
            spacing: 12
            leftPadding: 4
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: entry.action ? entry.action.icon.name : ""
                color: Theme.primary500
                size: 22
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.text
                textFormat: Text.PlainText
                color: Theme.primary500
                font.pixelSize: 15
            }
        }
        background: Rectangle {
            color: entry.highlighted ? Qt.rgba(0, 0, 0, 0.08) : "transparent"
        }
        Keys.onReturnPressed: if (entry.action) entry.action.trigger()
        Keys.onEnterPressed: if (entry.action) entry.action.trigger()
    }
    Action {
        text: "Bookmark"
        icon.name: "bookmark"
        onTriggered: {
            questionMenu.close()
            questionMenu.pageState.bookmarkQuestion()
        }
    }
    Action {
        text: "Report Error"
        icon.name: "error"
        onTriggered: {
            questionMenu.close()
            questionMenu.pageState.reportError()
        }
    }
}
