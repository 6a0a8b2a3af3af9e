import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// One department the chosen subjects open: a card, closed at first, titled with the department's
// name; a tap opens or closes its summary (200 ms, none under reduced motion).
Rectangle {
    id: card

    // A Department map.
    property var department: ({})
    property bool expanded: false
    readonly property real windowWidth: WindowWidth.value
    readonly property string summary: department && department.description ? department.description : ""

    implicitHeight: header.height + detail.height
    radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
    color: Theme.cardColor
    border.width: 1
    border.color: expanded ? Theme.primary500 : Theme.outlineVariant
    clip: true

    ItemDelegate {
        id: header
        objectName: "careerHeader"
        width: card.width
        implicitHeight: Math.max(56, implicitContentHeight + topPadding + bottomPadding)
        leftPadding: 16
        rightPadding: 12
        Accessible.role: Accessible.Button
        Accessible.name: card.department && card.department.name ? card.department.name : ""
        Accessible.description: card.expanded ? "Expanded" : "Collapsed"
        // A delegate takes no focus by itself: this one is a control the keys reach.
        focusPolicy: Qt.StrongFocus
        ButtonFocusRing { button: header; inside: true }
        background: Item {}
        contentItem: RowLayout {
            spacing: 12
            MaterialIcon {
                name: "school"
                size: 22
                color: Theme.primary500
            }
            Label {
                objectName: "careerTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.department && card.department.name ? card.department.name : ""
                font.bold: true
                font.pixelSize: 16
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            MaterialIcon {
                name: "expand_more"
                color: Theme.onSurfaceVariant
                rotation: card.expanded ? 180 : 0
                Behavior on rotation {
                    NumberAnimation { duration: Theme.accessible(200) }
                }
            }
        }
        onClicked: card.expanded = !card.expanded
    }

    Item {
        id: detail
        objectName: "careerDetail"
        y: header.height
        width: card.width
        height: card.expanded ? summaryBox.height + 16 : 0
        visible: height > 0
        Behavior on height {
            NumberAnimation { duration: Theme.accessible(200); easing.type: Easing.InOutQuad }
        }
        Rectangle {
            id: summaryBox
            x: 16
            width: Math.min(card.windowWidth < 1024 ? 300 : 700, card.width - 32)
            height: summaryText.implicitHeight + 24
            radius: 8
            color: Theme.surfaceContainerLow
            Label {
                id: summaryText
                objectName: "careerSummary"
                x: 12
                y: 12
                width: parent.width - 24
                textFormat: Text.PlainText
                text: card.summary
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
        }
    }
}
