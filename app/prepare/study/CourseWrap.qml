pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Prepare

// A grid of subject tiles at most 460 wide and 128 high, 16 apart, 32 below the last row. A tile
// with topics opens its subject; one without is locked.
Flickable {
    id: wrap
    objectName: "courseWrap"
    // Rows: code, name, available, supporting.
    property var model
    signal courseChosen(int row, Item tile)

    readonly property int columns: Math.max(1, Math.floor((width + 16) / (460 + 16)))
    readonly property real tileWidth: Math.min(460, (width - 16 * (columns - 1)) / columns)

    contentWidth: width
    contentHeight: grid.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Grid {
        id: grid
        columns: wrap.columns
        spacing: 16
        Repeater {
            model: wrap.model
            delegate: CourseNavigationTile {
                id: tile
                required property int index
                required property string code
                required property string name
                required property bool available
                required property string supporting
                objectName: "studyCourseTile_" + tile.code
                width: wrap.tileWidth
                height: 128
                courseCode: tile.code
                courseTitle: tile.name
                supportingText: tile.supporting
                enabled: tile.available
                onClicked: wrap.courseChosen(tile.index, tile)
            }
        }
    }
}
