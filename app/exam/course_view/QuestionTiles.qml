import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Exam

// The numbered tiles of a subject's questions under their legend: the current question, the
// answered ones (in review the right and wrong ones) and a jump to any of them by pointer, or by
// Tab and Space/Enter.
Column {
    id: root
    objectName: "questionTiles"
    property QuestionTileModel model
    property bool review: false
    signal tileChosen(int index)

    // The edition's colour of the question on screen.
    readonly property color currentColor: App.partner.accent600
    spacing: 4

    // The legend.
    Item {
        objectName: "questionTileLegend"
        width: root.width
        height: legendFlow.implicitHeight
        Accessible.role: Accessible.Grouping
        Accessible.name: "Question navigator legend"

        Flow {
            id: legendFlow
            readonly property var entries: root.review
                ? [ { label: "Current", icon: "radio_button_checked", color: root.currentColor },
                    { label: "Correct", icon: "check", color: "#4CAF50" },
                    { label: "Incorrect", icon: "close", color: "#F44336" },
                    { label: "Unanswered", icon: "radio_button_unchecked", color: "#F57C00" } ]
                : [ { label: "Current", icon: "radio_button_checked", color: root.currentColor },
                    { label: "Answered", icon: "check_circle_outline", color: Theme.primary500 } ]
            // Centred: as wide as its entries need, up to the panel's width.
            width: Math.min(root.width, implicitRowWidth)
            readonly property real implicitRowWidth: {
                let total = 0
                for (let i = 0; i < legendRepeater.count; ++i)
                    total += legendRepeater.itemAt(i) ? legendRepeater.itemAt(i).implicitWidth + (i > 0 ? spacing : 0) : 0
                return total
            }
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            Repeater {
                id: legendRepeater
                model: legendFlow.entries
                delegate: Row {
                    id: entry
                    required property var modelData
                    objectName: "legend_" + modelData.label
                    spacing: 3
                    bottomPadding: 4
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.modelData.icon
                        size: 14
                        color: entry.modelData.color
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }

    Flow {
        objectName: "tileFlow"
        width: root.width
        Repeater {
            model: root.model
            onItemAdded: (index, item) => (item as AbstractButton).clicked.connect(() => root.tileChosen(index))
            delegate: AbstractButton {
                id: tile
                required property int index
                required property int number
                required property bool answered
                required property bool current
                required property string marker
                required property string accessibleLabel
                objectName: "questionTile_" + number
                width: 66
                height: 66
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: accessibleLabel
                Accessible.selected: current
                Keys.onReturnPressed: tile.clicked()
                Keys.onEnterPressed: tile.clicked()
                HoverHandler { cursorShape: Qt.PointingHandCursor }

                background: Rectangle {
                    x: 3
                    y: 3
                    width: 60
                    height: 60
                    radius: 5
                    border.width: 2
                    border.color: tile.current ? App.partner.accent600
                                : tile.answered ? Theme.primary500
                                : Qt.rgba(0, 0, 0, 0.45)
                    color: tile.fill
                }
                // The keyboard focus ringed in the gap around the face, in the text colour of the
                // panel, which reads in both themes (the face's own edge may be as dark as a dark
                // panel).
                ButtonFocusRing {
                    button: tile
                    inside: true
                    radius: 8
                }
                readonly property color fill: tile.answered ? (Theme.dark ? "#9E9E9E" : Theme.primary50)
                                                            : (Theme.dark ? "#616161" : "white")
                contentItem: Item {
                    Label {
                        objectName: "tileNumber"
                        anchors.centerIn: parent
                        text: tile.number
                        textFormat: Text.PlainText
                        // Dark on the light fills, white on the dark grey of an unanswered tile.
                        color: Theme.readableOn(tile.fill)
                        font.pixelSize: 16
                    }
                    AttemptMarker {
                        kind: tile.marker
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.topMargin: 3 + 4
                        anchors.rightMargin: 3 + 4
                    }
                }
            }
        }
    }
}
