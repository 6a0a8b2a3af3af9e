import QtQuick
import QtQuick.Controls
import BrightPath.Core

// A section's heading on the streak page.
Label {
    font.pixelSize: 18
    font.weight: Font.DemiBold
    color: Theme.onSurface
}
