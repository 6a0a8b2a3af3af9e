import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// One local profile in the switcher: avatar with initials, name (a star for the base profile),
// username, the active badge, an edit button, and "Switch" for every profile but the active one
// (a small progress indicator while the switch to it runs).
Rectangle {
    id: tile
    property string name
    property string username
    property string initials
    // The profile's colour; the accent when it has none.
    property var profileColor
    property bool isBaseUser: false
    property bool isActive: false
    property bool isSwitching: false
    signal editRequested()
    signal switchRequested()

    implicitHeight: row.implicitHeight + 28
    radius: 14
    color: Theme.cardColor
    border.width: isActive ? 1.5 : 1
    border.color: isActive ? App.partner.primary500 : Theme.outline
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + (isActive ? "active profile" : "student profile")
    Accessible.selected: isActive

    // A light shadow under the card.
    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: parent.radius
        color: Qt.rgba(0, 0, 0, Theme.dark ? 0.3 : 0.06)
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        spacing: 14

        Rectangle {
            id: avatar
            objectName: "tileAvatar"
            Layout.preferredWidth: 54
            Layout.preferredHeight: 54
            radius: 27
            color: tile.profileColor !== undefined && tile.profileColor !== null ? tile.profileColor : App.partner.primary500
            Label {
                objectName: "tileInitials"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: tile.initials
                font.bold: true
                font.pixelSize: 20
                // The avatar is the profile's own colour in both themes: ink that reads on it.
                color: Theme.readableOn(avatar.color)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Row {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    objectName: "tileName"
                    width: Math.min(implicitWidth, parent.width - (star.visible ? star.width + 6 : 0))
                    textFormat: Text.PlainText
                    text: tile.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.onSurface
                }
                MaterialIcon {
                    id: star
                    objectName: "baseProfileStar"
                    visible: tile.isBaseUser
                    name: "star"
                    size: 18
                    color: App.partner.primary500
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Label {
                objectName: "tileUsername"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "@" + tile.username
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.onSurfaceVariant
            }
            ActiveUserBadge {
                visible: tile.isActive
                Layout.topMargin: 4
            }
        }

        ToolButton {
            objectName: "editProfileButton"
            contentItem: MaterialIcon {
                name: "edit"
                color: App.partner.primary500
            }
            ToolTip.visible: hovered
            ToolTip.text: "Edit profile"
            Accessible.name: "Edit profile"
            onClicked: tile.editRequested()
        }
        Button {
            objectName: "switchButton"
            visible: !tile.isActive && !tile.isSwitching
            flat: true
            text: "Switch"
            font.capitalization: Font.MixedCase
            font.bold: true
            Material.foreground: App.partner.primary500
            onClicked: tile.switchRequested()
        }
        BusyIndicator {
            objectName: "switchProgress"
            visible: !tile.isActive && tile.isSwitching
            running: visible
            padding: 0
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
    }
}
