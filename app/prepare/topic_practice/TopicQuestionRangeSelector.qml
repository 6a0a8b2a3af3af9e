pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// One chosen topic's card: how many questions there are, "Select all 1 - n", the tiles of ten
// and, for objective questions, "Load more questions" from the server.
Rectangle {
    id: card
    property TopicQuestionRangeState selector

    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 4
        Label {
            objectName: "topicTitle"
            Layout.fillWidth: true
            text: card.selector ? card.selector.title : ""
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 16
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            objectName: "topicCount"
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            text: card.selector ? card.selector.countText : ""
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
        }
        SelectorTile {
            objectName: "allTile"
            Layout.fillWidth: true
            label: card.selector ? card.selector.allLabel : ""
            ticked: card.selector ? card.selector.allOn : false
            onClicked: card.selector.toggleAll()
        }
        GridLayout {
            id: tileGrid
            Layout.fillWidth: true
            columns: Math.max(1, Math.min(5, Math.floor(column.width / 150)))
            columnSpacing: 6
            rowSpacing: 2
            Repeater {
                model: card.selector ? card.selector.tiles : []
                delegate: SelectorTile {
                    required property var modelData
                    objectName: "rangeTile_" + modelData.label
                    Layout.preferredWidth: (column.width - (tileGrid.columns - 1) * tileGrid.columnSpacing) / tileGrid.columns
                    label: modelData.label
                    ticked: modelData.ticked
                    onClicked: card.selector.toggleTile(modelData.start)
                }
            }
        }
        Button {
            objectName: "loadMoreButton"
            visible: card.selector ? card.selector.canLoadMore : false
            Layout.alignment: Qt.AlignLeft
            flat: true
            text: "Load more questions"
            contentItem: RowLayout {
                spacing: 6
                MaterialIcon {
                    name: "download"
                    size: 20
                    color: Theme.primary500
                }
                Label {
                    text: "Load more questions"
                    color: Theme.primary500
                    font.bold: true
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: card.selector.loadMore()
        }
    }
}
