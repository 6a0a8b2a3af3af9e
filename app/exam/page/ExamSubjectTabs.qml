import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Exam

// The exam page's subject tabs, in the app bar under the title: one per subject; the arrow keys
// move between them, Space or Return (as Space, the root's ReturnPress) chooses one as a click does.
TabBar {
    id: subjectTabs
    required property ExamPageController pageState
    objectName: "examSubjectTabs"
    Material.accent: Theme.primary500
    background: Item {}
    onCurrentIndexChanged: if (subjectTabs.pageState.controller) subjectTabs.pageState.controller.tabChanged(currentIndex)

    Repeater {
        model: subjectTabs.pageState.subjectCodes
        delegate: TabButton {
            id: tab
            required property string modelData
            required property int index
            objectName: "examSubjectTab_" + index
            text: modelData
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Subject " + modelData
            contentItem: Label {
                text: tab.text
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 14
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: tab.checked ? "white" : "#BDBDBD"
                elide: Text.ElideRight
            }
            function moveTo(target) {
                const bar = tab.TabBar.tabBar
                if (!bar || target < 0 || target >= bar.count)
                    return
                bar.setCurrentIndex(target)
                bar.itemAt(target).forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onLeftPressed: (event) => { event.accepted = true; tab.moveTo(tab.index - 1) }
            Keys.onRightPressed: (event) => { event.accepted = true; tab.moveTo(tab.index + 1) }
        }
    }
}
