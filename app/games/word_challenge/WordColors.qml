import QtQuick
import BrightPath.Core

// The colours of the board's tiles and the keyboard's keys by mark (see WordMark: -1 none,
// 0 correct, 1 hidden, 2 present, 3 absent). The mark colours are fixed; the neutral ones follow
// the theme.
QtObject {
    property bool highContrast: false

    readonly property color correctFill: highContrast ? "#006B3C" : "#168A55"
    readonly property color presentFill: highContrast ? "#A64B00" : "#F2A900"
    readonly property color neutralFill: Theme.dark ? "#3A3F44" : "#DDE1E5"
    readonly property color textColor: Theme.onSurface

    function fill(mark) {
        if (mark === 0) return correctFill
        if (mark === 2) return presentFill
        if (mark === 1 || mark === 3) return highContrast ? Theme.onSurface : neutralFill
        return Theme.surface
    }
    function letter(mark) {
        if (mark === 0) return "white"
        if (mark === 2) return highContrast ? "white" : "#2B2100"
        if (mark === 1 || mark === 3) return highContrast ? (Theme.dark ? "#121212" : "white") : textColor
        return textColor
    }
    // In high contrast the marked tiles' border stands out from the page in either theme, so that
    // every tile shows its whole size.
    function border(mark, hasLetter) {
        if (mark === 0) return highContrast ? Theme.onSurface : "white"
        if (mark === 2) return highContrast ? Theme.onSurface : "#6B4200"
        return hasLetter ? Theme.outline : Theme.outlineVariant
    }
    function borderWidth(mark) {
        return (mark === 0 || mark === 2 || highContrast) ? 2.5 : 1.5
    }
    // Keys: absent letters look like untried ones.
    function keyFill(mark) {
        return (mark === 0 || mark === 2) ? fill(mark) : neutralFill
    }
    function keyText(mark) {
        return (mark === 0 || mark === 2) ? letter(mark) : textColor
    }
}
