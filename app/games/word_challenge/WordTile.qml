import QtQuick
import BrightPath.Core
import BrightPath.Games

// One tile of the board: the letter in upper case over the colour of its mark, with a corner
// icon for correct and present letters. An empty tile is drawn a little smaller and grows when it
// gets a letter. New letters and marks take their colours at once; other colour changes (such as
// high contrast) blend.
Rectangle {
    id: tile
    property string letter
    property int mark: -1
    property real size: 48
    property WordColors colors
    property bool reducedMotion: false
    property string accessibleName

    // Set for a moment when the colours change for another reason than the letter or mark.
    property bool blending: false
    readonly property bool contrast: colors ? colors.highContrast : false
    onContrastChanged: { blending = true; blendEnd.restart() }
    Timer { id: blendEnd; interval: 200; onTriggered: tile.blending = false }

    width: size
    height: size
    radius: 6
    scale: letter.length > 0 ? 1 : 0.96
    color: colors ? colors.fill(mark) : "transparent"
    border.color: colors ? colors.border(mark, letter.length > 0) : "grey"
    border.width: colors ? colors.borderWidth(mark) : 1.5

    Behavior on scale { NumberAnimation { duration: tile.reducedMotion ? 0 : 100 } }
    Behavior on color { enabled: tile.blending && !tile.reducedMotion; ColorAnimation { duration: 180 } }

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName

    Text {
        anchors.centerIn: parent
        text: tile.letter
        textFormat: Text.PlainText
        color: tile.colors ? tile.colors.letter(tile.mark) : "black"
        font.bold: true
        font.pixelSize: Math.max(1, tile.size * 0.42)
        font.family: Theme.fontFamily
        Accessible.ignored: true
    }
    MaterialIcon {
        visible: tile.mark === 0 || tile.mark === 2
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 3
        size: Math.max(8, tile.size * 0.22)
        name: tile.mark === 0 ? "check_circle" : "swap_horiz"
        color: tile.colors ? tile.colors.letter(tile.mark) : "white"
        Accessible.ignored: true
    }
}
