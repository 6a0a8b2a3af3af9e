import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The brand's outlined button; while isLoading it shows a spinner after its label and cannot be
// pressed.
Button {
    id: control

    property bool isLoading: false
    property string label

    enabled: !isLoading
    text: label
    flat: true
    leftPadding: 16
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    implicitHeight: Math.max(40, implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: label

    ButtonFocusRing { button: control; radius: 12 }
    background: Rectangle {
        radius: 10
        color: control.down ? Qt.rgba(control.brand.r, control.brand.g, control.brand.b, 0.12)
                            : (control.hovered ? Qt.rgba(control.brand.r, control.brand.g, control.brand.b, 0.06) : "transparent")
        border.width: 1
        border.color: control.enabled ? control.brand : "#BDBDBD"
    }
    readonly property color brand: Theme.primary500

    readonly property real trailWidth: isLoading ? 29 : 0
    TextMetrics {
        id: labelMetrics
        font: control.font
        text: control.label
    }

    contentItem: Item {
        implicitWidth: Math.ceil(labelMetrics.advanceWidth) + 1 + control.trailWidth
        implicitHeight: Math.max(24, childrenRect.height)

        Row {
            anchors.centerIn: parent
            spacing: 5
            Label {
                objectName: "buttonLabel"
                width: Math.min(Math.ceil(labelMetrics.advanceWidth) + 1, Math.max(0, control.availableWidth - control.trailWidth))
                text: control.label
                textFormat: Text.PlainText
                color: Theme.primaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
            BusyIndicator {
                objectName: "buttonSpinner"
                visible: control.isLoading
                running: visible
                padding: 0
                width: 24
                height: 24
                anchors.verticalCenter: parent.verticalCenter
                Material.accent: Theme.primaryText
            }
        }
    }
}
