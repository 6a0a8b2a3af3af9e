import QtQuick
import BrightPath.Core
import BrightPath.Content

// Content HTML (questions, options, explanations, notes): each run of rich text in a read-only
// text view, each top-level table in a box 700 wide (5 above and below) that scrolls sideways,
// formulas as images on the text baseline, content images through the image rule (no wider than
// the text; the text shows at once and each picture fills its room as it is decoded). Sized to its
// content: give it a width. A "#id" link scrolls the enclosing Flickable to that element; any
// other link goes to the link launcher.
Column {
    id: root
    objectName: "htmlDisplay"

    property string html
    property ImageSourceRule imageRule: null
    // Whether the text can be selected and copied (SelectableHtmlDisplay).
    property bool selectable: false
    property color textColor: Theme.onSurface
    // The view that "#id" links scroll; found among the parents when not given.
    property Flickable flickable: null
    readonly property alias controller: controller
    readonly property bool ready: controller.ready

    // The room below the last line of text (HtmlBlock.trailingSpace of the last block).
    readonly property real trailingSpace: lastBlock ? lastBlock.trailingSpace : 0
    property HtmlBlock lastBlock: null

    readonly property int tableWidth: 700
    readonly property int tableMargin: 5

    HtmlDisplayController {
        id: controller
        objectName: "htmlDisplayController"
        html: root.html
        textColor: root.textColor
        imageRule: root.imageRule
        textWidth: root.width
    }

    function enclosingFlickable(): Flickable {
        if (root.flickable)
            return root.flickable
        let item = root.parent
        while (item) {
            const found = item as Flickable
            if (found)
                return found
            item = item.parent
        }
        return null
    }

    // Scrolls the enclosing view so that the element with that id shows at its top.
    function scrollToAnchor(id: string) {
        const view = root.enclosingFlickable()
        if (!view)
            return
        for (let i = 0; i < blockRepeater.count; ++i) {
            const block = blockRepeater.itemAt(i) as HtmlBlock
            if (!block || block.ids.indexOf(id) < 0)
                continue
            const edit = block.edit
            const position = controller.anchorPosition(edit.textDocument, id)
            if (position < 0)
                continue
            const rect = edit.positionToRectangle(position)
            const point = edit.mapToItem(view.contentItem, rect.x, rect.y)
            const most = Math.max(0, view.contentHeight - view.height)
            view.contentY = Math.max(0, Math.min(point.y, most))
            return
        }
    }

    function activateLink(link: string) {
        const id = controller.openLink(link)
        if (id.length > 0)
            root.scrollToAnchor(id)
    }

    Repeater {
        id: blockRepeater
        model: controller.blocks
        delegate: HtmlBlock {}
        // Each block takes its width and look from this view.
        onItemAdded: (index, item) => {
            const block = item as HtmlBlock
            if (!root.lastBlock || index > root.lastBlock.index)
                root.lastBlock = block
            block.width = Qt.binding(() => root.width)
            block.tableWidth = root.tableWidth
            block.tableMargin = root.tableMargin
            block.selectable = Qt.binding(() => root.selectable)
            block.textColor = Qt.binding(() => root.textColor)
            block.linkActivated.connect(root.activateLink)
            controller.showBlockText(block.edit.textDocument, block.index)
            // A block given another text (the view shows a new fragment) loads its pictures and
            // fits its tables again.
            block.edit.textChanged.connect(() => controller.showBlockText(block.edit.textDocument, block.index))
        }
        onItemRemoved: (index, item) => {
            if (item === root.lastBlock)
                root.lastBlock = null
        }
    }
}
