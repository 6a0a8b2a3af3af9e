import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One way to practise: its icon in a tinted box, the title, the description and "Choose this
// option". The whole card is one button (pointer, Space or Enter).
AbstractButton {
    id: card

    property string title
    property string description
    property string iconName
    property color accent: Theme.primary500

    implicitHeight: column.implicitHeight + 40
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: title + ". " + description
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Rectangle {
        radius: 18
        color: card.hovered || card.visualFocus ? Qt.tint(Theme.surface, Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.08))
                                                : Theme.surface
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? card.accent : Theme.outlineVariant
    }

    contentItem: Item {}

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10
        Rectangle {
            implicitWidth: 52
            implicitHeight: 52
            radius: 14
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.14)
            MaterialIcon {
                anchors.centerIn: parent
                name: card.iconName
                size: 26
                color: card.accent
            }
        }
        Label {
            objectName: "cardTitle"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        RowLayout {
            Layout.topMargin: 4
            spacing: 6
            Label {
                text: "Choose this option"
                font.bold: true
                color: card.accent
            }
            MaterialIcon {
                name: "arrow_forward"
                size: 18
                color: card.accent
            }
        }
    }
}
