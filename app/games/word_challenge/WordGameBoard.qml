pragma ComponentBehavior: Bound

import QtQuick
import BrightPath.Games

// The six rows of five tiles. The typing row shakes sideways after a rejection unless motion is
// reduced: for 320 ms, moved by (1 - t) x 5 px, to the left when the whole part of 8t is odd.
Item {
    id: board
    objectName: "wordGameBoard"
    property WordGameController controller
    property WordColors colors
    property bool reducedMotion: false
    property real availableWidth: 360

    readonly property real boardWidth: Math.max(0, Math.min(availableWidth, 360))
    readonly property real gap: boardWidth >= 280 ? 6 : 4
    readonly property real tileSize: (boardWidth - 4 * gap) / 5
    readonly property int typingRow: controller && controller.status === "playing" ? controller.attempts : -1
    property real shakeProgress: 1
    readonly property real shakeOffset: shakeProgress >= 1 ? 0
        : (1 - shakeProgress) * 5 * (Math.floor(8 * shakeProgress) % 2 === 1 ? -1 : 1)
    // The count of rejections this board has shaken for.
    property int shakes: 0

    width: boardWidth
    height: 6 * tileSize + 5 * gap

    property int rejections: controller ? controller.invalidGuessCount : 0
    onRejectionsChanged: {
        if (rejections > 0 && !reducedMotion) {
            ++shakes
            shake.restart()
        }
    }
    NumberAnimation {
        id: shake
        target: board
        property: "shakeProgress"
        from: 0
        to: 1
        duration: 320
    }

    Repeater {
        model: board.controller ? board.controller.tiles : null
        delegate: Item {
            id: cell
            required property string letter
            required property int mark
            required property int tileRow
            required property int tileColumn
            required property string accessibleName
            objectName: "wordTile_" + tileRow + "_" + tileColumn
            x: tileColumn * (board.tileSize + board.gap) + (tileRow === board.typingRow ? board.shakeOffset : 0)
            y: tileRow * (board.tileSize + board.gap)
            width: board.tileSize
            height: board.tileSize
            WordTile {
                letter: cell.letter
                mark: cell.mark
                accessibleName: cell.accessibleName
                size: board.tileSize
                colors: board.colors
                reducedMotion: board.reducedMotion
            }
        }
    }
}
