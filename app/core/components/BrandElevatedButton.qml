import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The brand's raised button. While isLoading it shows a spinner in place of its icon and cannot
// be pressed. variant "accent" paints it in the accent colour; "dark" is the grey "Cancel" button.
Button {
    id: control

    property bool isLoading: false
    property string label: variant === "dark" ? "Cancel" : ""
    // "", "accent" or "dark"
    property string variant: ""
    property color backgroundColor: variant === "accent" ? Theme.accent500 : (variant === "dark" ? "#BDBDBD" : Theme.primary500)
    // White, or a dark tone where white would not read on the fill.
    property color foregroundColor: variant === "dark" ? "black" : Theme.readableOn(backgroundColor)
    // A Material icon name shown before the label.
    property string iconName
    // The button's size when given (width and height above 0).
    property size fixedSize: Qt.size(0, 0)

    enabled: !isLoading
    text: label
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    implicitWidth: fixedSize.width > 0 ? fixedSize.width : implicitContentWidth + leftPadding + rightPadding
    implicitHeight: fixedSize.height > 0 ? fixedSize.height : Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: label
    font.family: Theme.fontFamily

    background: Rectangle {
        radius: 10
        color: control.backgroundColor
        opacity: control.enabled || control.isLoading ? 1 : 0.5
        // Hover and press shade the fill away from the text (lighter under dark text, darker under
        // white), so that the label reads at least as well as at rest.
        Rectangle {
            objectName: "buttonStateLayer"
            anchors.fill: parent
            radius: parent.radius
            color: control.foregroundColor.hslLightness > 0.5 ? "black" : "white"
            opacity: control.down ? 0.16 : (control.hovered ? 0.08 : 0)
        }
        // The keyboard focus: a ring around the button in the colour of the page's text.
        Rectangle {
            objectName: "buttonFocusRing"
            anchors.fill: parent
            anchors.margins: -4
            radius: parent.radius + 4
            color: "transparent"
            border.width: 2
            border.color: Theme.onSurface
            visible: control.visualFocus
        }
    }

    readonly property real leadWidth: isLoading || iconName.length > 0 ? 34 : 0
    TextMetrics {
        id: labelMetrics
        font: control.font
        text: control.label
    }

    contentItem: Item {
        implicitWidth: control.leadWidth + Math.ceil(labelMetrics.advanceWidth) + 1
        implicitHeight: Math.max(24, childrenRect.height)

        Row {
            anchors.centerIn: parent
            spacing: 10
            BusyIndicator {
                objectName: "buttonSpinner"
                visible: control.isLoading
                running: visible
                width: 24
                height: 24
                padding: 0
                anchors.verticalCenter: parent.verticalCenter
                Material.accent: control.foregroundColor
            }
            MaterialIcon {
                objectName: "buttonIcon"
                visible: !control.isLoading && control.iconName.length > 0
                name: control.iconName
                color: control.foregroundColor
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                objectName: "buttonLabel"
                width: Math.min(Math.ceil(labelMetrics.advanceWidth) + 1, Math.max(0, control.availableWidth - control.leadWidth))
                text: control.label
                textFormat: Text.PlainText
                color: control.foregroundColor
                font: control.font
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
