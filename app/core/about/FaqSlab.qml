import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One question: its title in bold; a tap opens or closes the answer below it.
Rectangle {
    id: slab

    property string question
    property string answer
    property bool isExpanded: false

    implicitHeight: column.implicitHeight + 8
    radius: Theme.cardRadius
    color: Theme.cardColor
    border.color: Theme.cardBorder

    ColumnLayout {
        id: column
        x: 4
        y: 4
        width: slab.width - 8
        spacing: 0

        ItemDelegate {
            id: header
            objectName: "faqHeader"
            Layout.fillWidth: true
            padding: 12
            Accessible.name: slab.question
            // A delegate takes no focus by itself: the question is a control the keys reach, and
            // Space or Return opens or closes its answer.
            focusPolicy: Qt.StrongFocus
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) header.clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) header.clicked() }
            ButtonFocusRing {
                button: header
                inside: true
            }
            onClicked: slab.isExpanded = !slab.isExpanded
            contentItem: RowLayout {
                spacing: 12
                Label {
                    objectName: "faqQuestion"
                    Layout.fillWidth: true
                    text: slab.question
                    textFormat: Text.PlainText
                    font.bold: true
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                MaterialIcon {
                    name: slab.isExpanded ? "expand_less" : "expand_more"
                    color: slab.isExpanded ? Theme.primary500 : Theme.onSurfaceVariant
                }
            }
        }
        Label {
            objectName: "faqAnswer"
            Layout.fillWidth: true
            visible: slab.isExpanded
            leftPadding: 12
            rightPadding: 12
            bottomPadding: 14
            text: slab.answer
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.35
            color: Theme.onSurfaceVariant
        }
    }
}
