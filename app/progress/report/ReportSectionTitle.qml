import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A section's heading on the progress report.
Label {
    font.pixelSize: 17
    font.weight: Font.DemiBold
    color: Theme.onSurface
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
