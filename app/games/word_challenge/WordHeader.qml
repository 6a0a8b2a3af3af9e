import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Games

// The Word Challenge's header: titles, mode switch and streak chip on one line from 430 px; below
// that the switch goes under the titles.
Item {
    id: header
    required property WordGameController controller
    objectName: "wordHeader"
    readonly property bool wide: width >= 430
    height: wide ? Math.max(titles.implicitHeight, modeSwitch.implicitHeight) : titles.implicitHeight + 8 + modeSwitch.implicitHeight

    Column {
        id: titles
        anchors.left: parent.left
        anchors.right: header.wide ? modeSwitch.left : chip.left
        anchors.rightMargin: 8
        y: header.wide ? (header.height - implicitHeight) / 2 : 0
        Label {
            objectName: "wordHeaderTitle"
            text: header.controller.isDaily ? "Daily Challenge" : "Practice Mode"
            font.pixelSize: 20
            font.bold: true
            elide: Text.ElideRight
            width: parent.width
        }
        Label {
            objectName: "wordHeaderSubtitle"
            text: header.controller.isDaily ? "Puzzle #" + header.controller.puzzleNumber : "Unlimited vocabulary practice"
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
            elide: Text.ElideRight
            width: parent.width
        }
    }
    Row {
        id: modeSwitch
        objectName: "wordModeSwitch"
        spacing: 0
        anchors.right: header.wide ? chip.left : undefined
        anchors.rightMargin: 8
        x: header.wide ? undefined : 0
        y: header.wide ? (header.height - height) / 2 : titles.implicitHeight + 8
        WordModeButton {
            objectName: "wordMode_daily"
            tip: "Daily Challenge"
            iconName: "today"
            selected: header.controller.isDaily
            enabled: !header.controller.isSubmitting
            onClicked: if (!selected) header.controller.chooseMode("daily")
        }
        WordModeButton {
            objectName: "wordMode_practice"
            tip: "Practice Mode"
            iconName: "fitness_center"
            selected: !header.controller.isDaily
            enabled: !header.controller.isSubmitting
            onClicked: if (!selected) header.controller.chooseMode("practice")
        }
    }
    Rectangle {
        id: chip
        objectName: "wordStreakChip"
        anchors.right: parent.right
        y: header.wide ? (header.height - height) / 2 : (titles.implicitHeight - height) / 2
        width: chipRow.implicitWidth + 20
        height: 32
        radius: 16
        color: Theme.chipSelected
        border.color: Theme.outlineVariant
        Accessible.role: Accessible.StaticText
        Accessible.name: "Current daily streak: " + header.controller.currentDailyStreak
        HoverHandler { id: chipHover }
        ToolTip.visible: chipHover.hovered
        ToolTip.text: "Current daily streak"
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            MaterialIcon { name: "local_fire_department"; color: "#E65100"; size: 18 }
            Label { text: header.controller.currentDailyStreak; textFormat: Text.PlainText; font.bold: true; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
