pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// A table with a border around every cell, columns of equal width, cells aligned to the top with
// 4 pixels of space at each side, every cell of a row as tall as the row's tallest text. rows: a
// list of lists of texts; rows[0] is the header (bold).
// The table takes the width it is given (by anchors, a width binding or Layout.fillWidth) and
// shares it out; nothing in it asks for a width of its own, so a layout that sizes it from its
// implicit or maximum width can never hold its columns at no width.
Item {
    id: root
    objectName: "assessmentTable"
    property var rows: []
    readonly property int columnCount: rows.length > 0 ? Math.max(1, rows[0].length) : 1
    // Whole pixels (a layout rounds fractions up, pushing the last border out of sight); the last
    // column takes what the others leave.
    readonly property int columnWidth: Math.floor(width / columnCount)
    readonly property int lastColumnWidth: Math.max(0, Math.floor(width) - (columnCount - 1) * columnWidth)

    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid
        width: root.width
        columns: root.columnCount
        columnSpacing: 0
        rowSpacing: 0

        Repeater {
            model: root.rows.length * root.columnCount
            delegate: Rectangle {
                id: cell
                required property int index
                readonly property int row: Math.floor(index / root.columnCount)
                readonly property int column: index % root.columnCount
                readonly property alias text: cellText.text
                objectName: "assessmentCell_" + row + "_" + column
                Layout.fillHeight: true
                readonly property int cellWidth: column === root.columnCount - 1 ? root.lastColumnWidth : root.columnWidth
                Layout.preferredWidth: cellWidth
                Layout.minimumWidth: cellWidth
                Layout.maximumWidth: cellWidth
                implicitHeight: cellText.implicitHeight + 8
                color: row === 0 ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.dark ? 0.18 : 0.06) : "transparent"
                border.width: 1
                border.color: Theme.outlineVariant
                Label {
                    id: cellText
                    x: 4
                    y: 4
                    width: Math.max(0, parent.width - 8)
                    text: String(root.rows[cell.row][cell.column] ?? "")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.bold: cell.row === 0
                    color: Theme.onSurface
                }
            }
        }
    }
}
