pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// One exam content of the set-up page: its name and count line, "Download all", "Import file",
// the help button, and a grid of subject tiles (4 columns from 920, 3 from 620, 2 from 360).
Rectangle {
    id: card
    required property var examContentId
    required property string examName
    required property string countText
    required property var tiles
    property PackageSetupController controller: null
    signal helpRequested()

    objectName: "examContentCard_" + examContentId
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.cardColor
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: card.examName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: Theme.onSurface
                }
                Label {
                    objectName: "examContentCountText"
                    Layout.fillWidth: true
                    text: card.countText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.onSurfaceVariant
                }
            }
            BrandElevatedButton {
                objectName: "downloadAllButton"
                label: "Download all"
                iconName: "download"
                onClicked: card.controller.downloadAll(card.examContentId)
            }
            BrandOutlinedButton {
                objectName: "importFileButton"
                label: "Import file"
                onClicked: card.controller.importFile(card.examContentId)
            }
            ToolButton {
                objectName: "offlineHelpButton"
                ToolTip.visible: hovered
                ToolTip.text: "How offline content works"
                Accessible.name: "How offline content works"
                contentItem: MaterialIcon { name: "help_outline"; color: Theme.onSurfaceVariant }
                onClicked: card.helpRequested()
            }
        }

        // The subject tiles: 4 columns from 920, 3 from 620, 2 from 360, else 1; 12 apart.
        Item {
            id: grid
            Layout.fillWidth: true
            implicitHeight: tileFlow.height
            readonly property int columns: card.controller ? card.controller.columnsFor(width) : 1
            readonly property real cellWidth: Math.max(0, (width - (columns - 1) * tileFlow.spacing) / columns)

            Flow {
                id: tileFlow
                width: grid.width
                spacing: 12
                Repeater {
                    model: card.tiles
                    delegate: CourseDownloadTile {
                        id: tile
                        width: grid.cellWidth
                        onTapped: card.controller.tapCourse(card.examContentId, tile.courseId)
                    }
                }
            }
        }
    }
}
