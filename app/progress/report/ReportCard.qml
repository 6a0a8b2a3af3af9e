import QtQuick
import BrightPath.Core

// The framed card the report's metrics, highlights and comparison sit on.
Rectangle {
    radius: 14
    color: Theme.dark ? "#262A2E" : "#FFFFFF"
    border.width: 1
    border.color: Theme.outlineVariant
}
