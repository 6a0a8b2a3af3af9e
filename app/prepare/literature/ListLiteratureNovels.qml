pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/list-novel-page" (an ExamContent): the recommended novels as cards; a card opens its summary.
PlatformLayout {
    id: page
    objectName: "listLiteratureNovels"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Literature Novels Summary"
    subtitle: "A brief summary of the recommended literature novels"
    maxWidth: 960

    LiteratureNovelsController {
        id: pageState
        objectName: "literatureNovelsController"
        examContent: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "novelsState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0 || pageState.novels.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : (pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Loading literature" : (pageState.errorText.length > 0 ? "" : "No literature summaries available")
        // A failed read shows the shared "could not load" message.
        actionLabel: !pageState.loading && pageState.errorText.length > 0 ? "Try again" : ""
        action: !pageState.loading && pageState.errorText.length > 0 ? function() { pageState.retry() } : null
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.novels.count > 0
        contentWidth: width
        contentHeight: grid.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        readonly property int columns: Math.max(1, Math.floor((width + 16) / (320 + 16)))
        readonly property real cardWidth: Math.min(320, (width - 16 * (columns - 1)) / columns)

        Grid {
            id: grid
            columns: scroller.columns
            spacing: 16
            Repeater {
                model: pageState.novels
                delegate: AbstractButton {
                    id: card
                    required property int index
                    required property string name
                    required property string description
                    objectName: "novelCard_" + card.index
                    width: scroller.cardWidth
                    height: 220
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: card.name
                    onClicked: pageState.open(card.index)
                    background: Rectangle {
                        radius: 16
                        color: card.hovered ? Theme.surfaceContainerLow : Theme.cardColor
                        border.color: card.visualFocus ? Theme.primary500 : Theme.cardBorder
                    }
                    contentItem: ColumnLayout {
                        spacing: 8
                        Rectangle {
                            Layout.preferredWidth: 52
                            Layout.preferredHeight: 68
                            radius: 10
                            color: Theme.primaryContainer
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: "menu_book"
                                size: 28
                                color: Theme.onPrimaryContainer
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: card.name
                            textFormat: Text.PlainText
                            font.weight: Font.ExtraBold
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        Label {
                            objectName: "novelDescription"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            text: card.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            color: Theme.onSurfaceVariant
                        }
                        RowLayout {
                            spacing: 6
                            MaterialIcon {
                                name: "arrow_forward"
                                size: 18
                                color: Theme.primary500
                            }
                            Label {
                                text: "Read summary"
                                color: Theme.primary500
                                font.bold: true
                            }
                        }
                    }
                    padding: 16
                }
            }
        }
    }
}
