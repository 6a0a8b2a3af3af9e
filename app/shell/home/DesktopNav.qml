import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The desktop tab rail: one entry per tab, the icon above the label; the current one in the brand
// colours. A tap hands its position to tabChosen.
Column {
    id: rail
    objectName: "desktopNav"
    property var tabs: []
    property int currentIndex: 0
    signal tabChosen(int position)

    spacing: 4

    Repeater {
        model: rail.tabs
        onItemAdded: function(index, item) {
            item.chosen.connect(rail.tabChosen)
            item.current = Qt.binding(() => index === rail.currentIndex)
        }
        delegate: ItemDelegate {
            id: entry
            required property var modelData
            required property int index
            property bool current: false
            signal chosen(int position)
            objectName: "desktopNavEntry_" + modelData.key
            width: 67
            height: 64
            padding: 4
            onClicked: entry.chosen(entry.index)
            // A delegate takes no focus by itself: each tab is a stop of the keys.
            focusPolicy: Qt.StrongFocus
            ButtonFocusRing { button: entry; inside: true; radius: 6 }
            contentItem: Column {
                spacing: 2
                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: entry.modelData.icon
                    size: 24
                    color: entry.current ? Theme.primary500 : FixedColors.mutedText
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.bold: entry.current
                    color: entry.current ? Theme.primary700 : (Theme.dark ? "#bdbdbd" : FixedColors.mutedText)
                }
            }
        }
    }
}
