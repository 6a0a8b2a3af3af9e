import QtQuick
import BrightPath.Core
import BrightPath.Content

// One option row: the letter badge, the option's HTML and a trailing mark, with the border and
// tint its state gives (the roles of OptionRowModel). A row that takes taps is a button: pointer,
// Space and Enter choose it.
Rectangle {
    id: row
    required property string letter
    required property string html
    required property bool badgeChosen
    required property string borderKind
    required property int borderWidth
    required property string icon
    required property string tint
    required property bool tappable
    required property bool chosen
    required property string accessibleName
    property ImageSourceRule imageRule: null
    // Whether a tap chooses the row (the caller listens to optionChosen).
    property bool interactive: true
    readonly property bool reacts: interactive && tappable
    signal optionChosen(string letter)

    objectName: "option_" + letter
    implicitHeight: Math.max(56, content.implicitHeight + 16)
    radius: 10
    color: tint === "correct" ? (Theme.dark ? Qt.rgba(0x2E / 255, 0x7D / 255, 0x32 / 255, 50 / 255)
                                            : Qt.rgba(0xC8 / 255, 0xE6 / 255, 0xC9 / 255, 180 / 255))
         : tint === "wrong" ? (Theme.dark ? Qt.rgba(0xD3 / 255, 0x2F / 255, 0x2F / 255, 30 / 255) : "#FFEBEE")
         : "transparent"
    border.width: borderWidth
    border.color: borderKind === "success" ? Theme.semantic.success
                : borderKind === "danger" ? Theme.semantic.danger
                : borderKind === "primary" ? Theme.primary
                : Theme.outlineVariant
    Behavior on color { ColorAnimation { duration: Theme.accessible(140) } }
    Behavior on border.color { ColorAnimation { duration: Theme.accessible(140) } }

    activeFocusOnTab: reacts
    Accessible.role: reacts ? Accessible.Button : Accessible.StaticText
    Accessible.name: accessibleName
    Accessible.selected: chosen
    Accessible.focusable: reacts
    Accessible.onPressAction: row.choose()

    function choose() {
        if (row.reacts)
            row.optionChosen(row.letter)
    }
    Keys.onSpacePressed: (event) => { event.accepted = row.reacts; row.choose() }
    Keys.onReturnPressed: (event) => { event.accepted = row.reacts; row.choose() }
    Keys.onEnterPressed: (event) => { event.accepted = row.reacts; row.choose() }

    // Keyboard focus ring.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: row.radius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        visible: row.activeFocus
    }

    OptionRow {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: parent.width - 20
        letter: row.letter
        html: row.html
        imageRule: row.imageRule
        badgeColor: row.badgeChosen ? Theme.primary : (Theme.dark ? "#3A3A40" : "#E3E3E8")
        letterColor: row.badgeChosen ? Theme.onPrimary : Theme.onSurfaceVariant
        markIcon: row.icon === "none" ? "" : row.icon === "answer" ? "check_circle" : row.icon === "wrongChoice" ? "cancel" : "check_circle_outline"
        markColor: row.icon === "answer" ? Theme.semantic.success : row.icon === "wrongChoice" ? Theme.semantic.danger : Theme.primary
    }

    // Over the option's text, so a tap anywhere on the row chooses it.
    MouseArea {
        anchors.fill: parent
        enabled: row.reacts
        cursorShape: Qt.PointingHandCursor
        onClicked: row.choose()
    }
}
