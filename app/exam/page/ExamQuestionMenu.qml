import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The exam page's question menu: bookmark the question on screen, or report an error in it. It
// stands on the dialogs' container (the brand tint, the dialogs' grey in dark mode) with its entries
// in the brand's text tone; the entry the keys or the pointer are on stands out on a surface that
// tone reads on as well (a dark tint over the container took it below 4.5:1).
Menu {
    id: questionMenu
    required property ExamPageController pageState
    objectName: "examQuestionMenu"
    width: 220
    background: Rectangle {
        implicitWidth: 220
        color: Theme.dark ? "#424242" : Theme.primary50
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
                color: Theme.primaryText
                size: 22
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.text
                textFormat: Text.PlainText
                color: Theme.primaryText
                font.pixelSize: 15
            }
        }
        background: Rectangle {
            color: entry.highlighted ? (Theme.dark ? Theme.semantic.surface : Theme.surface) : "transparent"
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
