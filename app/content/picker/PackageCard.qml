import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One package of the picker: "Current" or the year version, the logo, the display name, the exam
// content count and what a tap does. Not tappable while its choice is carried out.
Rectangle {
    id: card
    required property var packageId
    required property string displayName
    required property string yearVersion
    required property string examContentText
    required property string logoSource
    required property bool isCurrent
    required property bool isSelecting
    required property string accessibleName
    signal tapped()

    objectName: "packageCard_" + packageId
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.cardColor
    border.width: card.activeFocus ? 2 : (card.isCurrent ? 1.6 : 1)
    border.color: card.activeFocus || card.isCurrent ? Theme.primary700 : Theme.outlineVariant

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleName
    Accessible.selected: card.isCurrent
    Accessible.onPressAction: if (!card.isSelecting) card.tapped()
    // Reached by Tab and chosen by Space or Enter, as with the pointer.
    activeFocusOnTab: true
    Keys.onSpacePressed: if (!card.isSelecting) card.tapped()
    Keys.onReturnPressed: if (!card.isSelecting) card.tapped()
    Keys.onEnterPressed: if (!card.isSelecting) card.tapped()

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: Theme.primary500
        opacity: mouse.pressed ? 0.10 : (mouse.containsMouse || card.activeFocus ? 0.05 : 0)
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                objectName: "packageCardBadge"
                Layout.maximumWidth: Math.max(60, card.width - 88)
                implicitWidth: badgeRow.implicitWidth + 16
                implicitHeight: badgeRow.implicitHeight + 8
                radius: height / 2
                color: card.isCurrent ? Theme.primary500 : (Theme.dark ? "#3A3A3A" : Theme.primary50)
                RowLayout {
                    id: badgeRow
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, Math.max(0, card.width - 104))
                    spacing: 4
                    MaterialIcon {
                        visible: card.isCurrent
                        name: "check"
                        size: 16
                        color: "white"
                    }
                    Label {
                        objectName: "packageCardBadgeText"
                        Layout.fillWidth: true
                        text: card.isCurrent ? "Current" : card.yearVersion
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: card.isCurrent ? "white" : (Theme.dark ? "#E0E0E0" : Theme.primary700)
                    }
                }
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                objectName: "packageCardSpinner"
                visible: card.isSelecting
                running: visible
                padding: 0
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            MaterialIcon {
                visible: !card.isSelecting
                name: "north_east"
                size: 20
                color: Theme.onSurfaceVariant
            }
        }
        PackageLogo {
            Layout.fillWidth: true
            Layout.preferredHeight: 104
            source: card.logoSource
        }
        Label {
            objectName: "packageCardName"
            Layout.fillWidth: true
            text: card.displayName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Theme.onSurface
        }
        Label {
            objectName: "packageCardExamContents"
            Layout.fillWidth: true
            text: card.examContentText
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "packageCardAction"
                text: card.isCurrent ? "Manage subjects" : "Select package"
                font.weight: Font.DemiBold
                color: Theme.dark ? Theme.primary500 : Theme.primary700
            }
            MaterialIcon {
                name: "chevron_right"
                size: 20
                color: Theme.dark ? Theme.primary500 : Theme.primary700
            }
        }
    }

    MouseArea {
        id: mouse
        objectName: "packageCardArea"
        anchors.fill: parent
        hoverEnabled: true
        enabled: !card.isSelecting
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
    }
}
