import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One block of HtmlDisplay: a run of rich text at the full width, or a top-level table in its box
// (tableWidth wide, tableMargin above and below) that scrolls sideways where the view is narrower.
Flickable {
    id: block
    objectName: "htmlBlock"
    required property bool isTable
    required property string html
    required property var ids
    required property int index
    // Set by the HtmlDisplay that shows the block.
    property int tableWidth: 700
    property int tableMargin: 5
    property bool selectable: false
    property color textColor: Theme.onSurface
    readonly property alias edit: blockText
    // The room the text's line height keeps below its last line (none for a table): a view that
    // centres the text by its lines rather than its box moves it down by half of this.
    readonly property real trailingSpace: isTable ? 0 : roomBelowLastLine(blockText.implicitHeight, blockText.length)

    function roomBelowLastLine(height: real, length: int): real {
        const last = blockText.positionToRectangle(length)
        return Math.max(0, height - (last.y + last.height))
    }
    signal linkActivated(string link)

    height: blockText.implicitHeight + (isTable ? 2 * tableMargin : 0)
    contentWidth: isTable ? tableWidth : width
    contentHeight: height
    interactive: isTable && contentWidth > width
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: isTable
    ScrollBar.horizontal: ScrollBar {
        policy: block.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
    }

    TextEdit {
        id: blockText
        objectName: block.isTable ? "htmlTableText" : "htmlBlockText"
        y: block.isTable ? block.tableMargin : 0
        width: block.isTable ? block.tableWidth : block.width
        // own-rich-text: the question HTML as the program cleaned and wrote it
        textFormat: TextEdit.RichText
        // Links in the theme's colour rather than the platform's blue.
        text: "<style>a { color: " + Theme.primary + "; }</style>" + block.html
        readOnly: true
        wrapMode: TextEdit.Wrap
        selectByMouse: block.selectable
        activeFocusOnPress: block.selectable
        persistentSelection: false
        color: block.textColor
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        font.pixelSize: 19
        onLinkActivated: (link) => block.linkActivated(link)

        HoverHandler {
            cursorShape: blockText.hoveredLink.length > 0 ? Qt.PointingHandCursor
                                                          : (block.selectable ? Qt.IBeamCursor : Qt.ArrowCursor)
        }
    }
}
