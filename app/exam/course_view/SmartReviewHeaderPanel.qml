import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The collapsible smart-review panel of a subject in review: a header that expands and collapses
// it, and below it the subject's PostExamReviewPanel, made at the first expansion (it computes the
// subject's review summary then) and kept while the tab lives.
Rectangle {
    id: root
    objectName: "smartReviewPanel"
    property ExamController controller
    property int subjectIndex
    property bool expanded: false

    implicitHeight: header.height + (expanded ? bodyBox.implicitHeight : 0)
    clip: true
    radius: 12
    color: Theme.dark ? "#212121" : "white"
    border.color: App.partner.primary100
    Behavior on implicitHeight { NumberAnimation { duration: Theme.accessible(220); easing.type: Easing.OutCubic } }

    Item {
        id: header
        width: parent.width
        height: headerRow.implicitHeight + 20

        AbstractButton {
            id: headerButton
            objectName: "smartReviewHeader"
            anchors.fill: parent
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: "Smart Review"
            Accessible.description: root.expanded ? "Collapse review actions" : "Expand review actions"
            onClicked: root.expanded = !root.expanded
            onDoubleClicked: root.expanded = !root.expanded
            Keys.onReturnPressed: root.expanded = !root.expanded
            Keys.onEnterPressed: root.expanded = !root.expanded
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                color: "transparent"
                radius: 12
                border.width: headerButton.visualFocus ? 2 : 0
                border.color: Theme.primary
            }
        }

        Row {
            id: headerRow
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 8
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "insights"
                color: App.partner.primary600
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: headerRow.width - 2 * 24 - 2 * headerRow.spacing
                Label {
                    text: "Smart Review"
                    font.bold: true
                    color: App.partner.primary700
                }
                Label {
                    objectName: "smartReviewSubtitle"
                    width: parent.width
                    text: root.expanded ? "Hide post-exam review actions" : "Show grouped review actions"
                    font.pixelSize: 12
                    color: "grey"
                    elide: Text.ElideRight
                }
            }
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "expand_more"
                color: App.partner.primary600
                rotation: root.expanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: Theme.accessible(220); easing.type: Easing.OutCubic } }
            }
        }
    }

    Item {
        id: bodyBox
        y: header.height
        width: parent.width
        implicitHeight: panelLoader.item ? (panelLoader.item as Item).implicitHeight + 10 : 0
        visible: root.expanded

        Loader {
            id: panelLoader
            objectName: "smartReviewLoader"
            x: 10
            width: parent.width - 20
            // Made at the first expansion, then kept.
            property bool made: false
            active: made
            sourceComponent: PostExamReviewPanel {
                controller: root.controller // qmllint disable unqualified
                subjectIndex: root.subjectIndex // qmllint disable unqualified
            }
            Connections {
                target: root
                function onExpandedChanged() {
                    if (root.expanded)
                        panelLoader.made = true
                }
            }
        }
    }
}
