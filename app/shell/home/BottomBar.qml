import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The narrow home layout's bottom navigation: one item per tab; the selected one in the brand
// colour.
Rectangle {
    id: bar
    objectName: "bottomBar"
    property var tabs: []
    property int currentIndex: 0
    signal tabChosen(int position)

    implicitHeight: 64
    color: (Theme.dark ? "#212121" : Theme.primary50)

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.tabs
            onItemAdded: function(index, item) {
                item.chosen.connect(bar.tabChosen)
                item.current = Qt.binding(() => index === bar.currentIndex)
            }
            delegate: ItemDelegate {
                id: item
                required property var modelData
                required property int index
                property bool current: false
                readonly property color tint: current ? Theme.primary500 : FixedColors.mutedText
                signal chosen(int position)
                objectName: "bottomBarItem_" + modelData.key
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // equal shares
                Layout.fillHeight: true
                onClicked: item.chosen(item.index)
                // A delegate takes no focus by itself: each tab is a stop of the keys.
                focusPolicy: Qt.StrongFocus
                ButtonFocusRing { button: item; inside: true; radius: 6 }
                contentItem: Column {
                    spacing: 2
                    MaterialIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: item.modelData.icon
                        size: 24
                        color: item.tint
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: item.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        font.bold: item.current
                        color: item.tint
                    }
                }
            }
        }
    }
}
