import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One challenge event: its title, the status badge, the start time (when it has one), the
// duration and the number of subjects, and one action whose text follows the status. Tapping the
// card or the action emits activated().
Rectangle {
    id: card

    required property int index
    required property string title
    required property string status
    required property string badge
    required property string badgeIcon
    required property string actionText
    required property string actionIcon
    required property string startsAt
    required property string durationText
    required property string subjectsText
    required property string accessibleText

    signal activated(int index)

    readonly property bool pending: status === "pending"
    readonly property bool ended: status === "ended"
    readonly property color mutedColor: Theme.onSurfaceVariant
    readonly property color statusColor: pending ? Theme.semantic.warning
                                                 : ended ? mutedColor : Theme.semantic.success

    objectName: "challengeEventCard_" + index
    implicitHeight: column.implicitHeight + 32
    radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
    color: Theme.cardColor
    border.width: 1
    border.color: hover.hovered && !pending ? Theme.primary500 : Theme.outlineVariant

    Accessible.role: pending ? Accessible.StaticText : Accessible.Button
    Accessible.name: accessibleText
    Accessible.onPressAction: card.activated(card.index)

    component Detail: Row {
        id: detail
        property string icon
        property string text
        spacing: 6
        MaterialIcon { name: detail.icon; size: 16; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
        Label { textFormat: Text.PlainText; text: detail.text; font.pixelSize: 13; color: Theme.onSurfaceVariant; anchors.verticalCenter: parent.verticalCenter }
    }

    HoverHandler { id: hover; cursorShape: card.pending ? Qt.ArrowCursor : Qt.PointingHandCursor }
    TapHandler { onTapped: card.activated(card.index) }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Label {
                objectName: "eventTitle"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.bold: true
                color: Theme.onSurface
            }
            Rectangle {
                objectName: "statusBadge"
                Layout.alignment: Qt.AlignTop
                implicitWidth: badgeRow.implicitWidth + 20
                implicitHeight: 28
                radius: 14
                color: Qt.rgba(card.statusColor.r, card.statusColor.g, card.statusColor.b, 0.14)
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 6
                    MaterialIcon {
                        name: card.badgeIcon
                        size: 16
                        color: card.statusColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        objectName: "statusBadgeText"
                        textFormat: Text.PlainText
                        text: card.badge
                        font.pixelSize: 12
                        font.bold: true
                        color: card.statusColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 16
            Detail {
                objectName: "startLine"
                visible: card.startsAt.length > 0
                icon: "event"
                text: card.startsAt
            }
            Detail { objectName: "durationLine"; icon: "timer"; text: card.durationText }
            Detail { objectName: "subjectsLine"; icon: "menu_book"; text: card.subjectsText }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        AbstractButton {
            id: action
            objectName: "eventAction"
            Layout.fillWidth: true
            implicitHeight: 32
            Accessible.name: card.actionText
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) action.clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) action.clicked() }
            onClicked: card.activated(card.index)
            ButtonFocusRing { button: action }
            contentItem: RowLayout {
                spacing: 8
                Label {
                    objectName: "eventActionText"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.actionText
                    font.pixelSize: 14
                    font.bold: true
                    color: card.pending ? card.mutedColor : (Theme.dark ? Theme.primary500 : Theme.primary700)
                }
                MaterialIcon {
                    name: card.actionIcon
                    size: 20
                    color: card.pending ? card.mutedColor : (Theme.dark ? Theme.primary500 : Theme.primary700)
                }
            }
        }
    }
}
