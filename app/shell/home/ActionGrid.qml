import QtQuick
import BrightPath.Core

// A staggered grid of home tiles, 12 pixels apart both ways; it takes the height of its tiles and
// leaves scrolling to the page.
PlatformGrid {
    id: grid

    property HomeTileModel tiles: null
    // Counts the replacements of the tiles, so that every tile reads its row again.
    property int revision: 0

    height: contentHeight
    interactive: false
    spacing: 12
    itemCount: tiles ? tiles.count : 0
    Connections {
        target: grid.tiles
        function onModelReset() {
            grid.revision++
            grid.relayoutLater()
        }
    }
    onItemAdded: (index, item) => {
        item.tile = Qt.binding(() => (grid.revision >= 0 && grid.tiles) ? grid.tiles.get(index) : ({}))
        item.tapped.connect(() => grid.tiles.activate(index))
    }
    delegate: ItemSlab {
        property var tile: ({})
        objectName: "tile_" + (tile.key || "")
        title: tile.title || ""
        icon: tile.icon || ""
        color: tile.tileColor || Theme.primary500
        tint: tile.tint || Theme.primary500
        svg: tile.svg || ""
    }
}
