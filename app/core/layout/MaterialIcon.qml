import QtQuick
import BrightPath.Core

// One icon of the Material icons font, by its name ("home", "arrow_back", ...). The font draws the
// glyph from the name through its ligatures.
Text {
    id: icon
    property string name
    property real size: 24

    text: name
    textFormat: Text.PlainText
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
