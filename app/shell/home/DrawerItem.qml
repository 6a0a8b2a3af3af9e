import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One entry of the side drawer: icon and title; highlighted (teal on a pale tile, dark enough on it
// to read) while the home shell shows the tab it stands for. The keyboard focus rings its tile,
// white on the drawer's dark colour, in the ink on a highlighted tile.
ItemDelegate {
    id: item
    property string title
    property string iconName
    property bool highlighted_: false
    property bool desktop: false
    // Teal 700 on the light theme's pale tile, teal 900 on the dark theme's grey one.
    readonly property color highlightInk: Theme.dark ? "#004D40" : "#00796B"

    height: 44
    leftInset: desktop ? 5 : 0
    rightInset: desktop ? 5 : 0
    leftPadding: 16 + leftInset
    rightPadding: 12 + rightInset
    Accessible.name: title

    background: Rectangle {
        radius: 6
        color: item.highlighted_ ? (Theme.dark ? "#BDBDBD" : "#E2FEFB")
                                 : (item.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
    }
    // A delegate takes no focus by itself: this one is a control the keys reach.
    focusPolicy: Qt.StrongFocus
    ButtonFocusRing {
        button: item
        inside: true
        radius: 6
        border.color: item.highlighted_ ? item.highlightInk : "white"
    }
    contentItem: Row {
        spacing: 16
        MaterialIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: item.iconName
            size: 20
            color: item.highlighted_ ? item.highlightInk : (Theme.dark ? "#9E9E9E" : "white")
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: item.title
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: item.highlighted_ ? item.highlightInk : (Theme.dark ? "#E0E0E0" : "white")
        }
    }
}
