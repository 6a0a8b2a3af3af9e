import QtQuick
import QtQuick.Controls
import BrightPath.Core

// One row of a preparation list (bookmarks, search results, topics, chapters): a card that is one
// button. The keys reach it (Tab, Shift+Tab) and Space or Return acts as a click; its keyboard focus
// is ringed on the card's edge, a click draws no ring. A button inside the row handles Return
// itself, or the key reaches the row and opens it.
ItemDelegate {
    id: row
    property real cardRadius: 12

    // A delegate takes no focus by itself: this one is a control the keys reach.
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) row.clicked() }
    Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) row.clicked() }

    background: Rectangle {
        radius: row.cardRadius
        color: row.down || row.hovered ? Theme.surfaceContainerLow : Theme.cardColor
        border.color: Theme.cardBorder
    }
    ButtonFocusRing {
        button: row
        inside: true
        radius: row.cardRadius
    }
}
