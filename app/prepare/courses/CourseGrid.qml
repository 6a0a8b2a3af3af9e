pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import BrightPath.Prepare

// The subjects of a subject list as tiles, at most 460 wide and tileHeight high, 16 apart; a tap
// hands the subject to the list's controller.
GridView {
    id: grid
    property ListCoursesController controller
    property int tileHeight: 112

    readonly property int columns: Math.max(1, Math.ceil((width + 16) / (460 + 16)))
    cellWidth: Math.floor(width / columns)
    cellHeight: tileHeight + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    keyNavigationEnabled: true
    ScrollBar.vertical: ScrollBar {}
    model: controller ? controller.courses : null

    delegate: Item {
        id: cell
        required property int index
        required property string courseCode
        required property string courseTitle
        required property int topicsCount
        required property int sessionsCount
        required property string supportingText
        width: grid.cellWidth
        height: grid.cellHeight
        CourseNavigationTile {
            objectName: "courseTile_" + cell.courseCode
            x: 0
            y: 0
            width: cell.width - 16
            height: grid.tileHeight
            courseCode: cell.courseCode
            courseTitle: cell.courseTitle
            topicsCount: cell.topicsCount
            sessionsCount: cell.sessionsCount
            supportingText: cell.supportingText
            onClicked: grid.controller.choose(cell.index)
        }
    }
}
