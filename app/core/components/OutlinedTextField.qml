import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// A form text field in an outlined box: the label above the text, an optional brand-coloured
// prefix icon, and the helper or error text below. Without maxLines it grows with its text; a
// fixed box takes maxLines and minLines. The text is at most maximumLength characters.
ColumnLayout {
    id: root

    property string label
    property alias text: area.text
    property string placeholderText
    property string helperText
    property string errorText
    property string prefixIcon
    property int maxLines: 0
    property int minLines: 1
    property int maximumLength: 250
    property alias field: area
    readonly property bool focused: area.activeFocus

    signal edited(string text)
    signal submitted(string text)

    spacing: 4

    Label {
        objectName: "fieldLabel"
        visible: root.label.length > 0
        text: root.label
        textFormat: Text.PlainText
        color: area.activeFocus ? Theme.primary500 : "#757575"
        font.pixelSize: 12
        leftPadding: root.prefixIcon.length > 0 ? 44 : 10
    }
    Rectangle {
        objectName: "fieldBox"
        Layout.fillWidth: true
        implicitHeight: Math.max(row.implicitHeight + 2, 48)
        radius: Theme.fieldRadius > 0 ? Theme.fieldRadius : 4
        color: "transparent"
        border.width: area.activeFocus ? 2 : 1
        border.color: root.errorText.length > 0 ? "#D32F2F" : (area.activeFocus ? Theme.primary500 : "#BDBDBD")

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 8
            MaterialIcon {
                visible: root.prefixIcon.length > 0
                name: root.prefixIcon
                color: Theme.primary500
            }
            // The text's own scroller takes the wheel only while the text is longer than the box
            // (a box of at most maxLines); otherwise the wheel goes on to the page around the field.
            Flickable {
                id: scroller
                objectName: "fieldScroller"
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: root.maxLines > 0
                    ? Math.min(Math.max(area.implicitHeight, lineBox.height * root.minLines + 30), lineBox.height * root.maxLines + 30)
                    : Math.max(area.implicitHeight, lineBox.height * root.minLines + 30)
                clip: true
                interactive: contentHeight > height + 1
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: scroller.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
                TextArea.flickable: TextArea {
                    id: area
                    objectName: "fieldInput"
                    placeholderText: root.placeholderText
                    wrapMode: TextEdit.Wrap
                    topPadding: 15
                    bottomPadding: 15
                    leftPadding: 0
                    rightPadding: 0
                    background: null
                    color: Theme.onSurface
                    Accessible.name: root.label
                    onTextChanged: root.edited(text)
                    TextLimit {
                        field: area
                        maximumLength: root.maximumLength
                    }
                    // Every field hands Tab and Shift+Tab on instead of typing them, so that the
                    // keys can leave a field of several lines too.
                    Keys.onTabPressed: function(event) {
                        const next = area.nextItemInFocusChain(true)
                        if (next)
                            next.forceActiveFocus(Qt.TabFocusReason)
                    }
                    Keys.onBacktabPressed: function(event) {
                        const previous = area.nextItemInFocusChain(false)
                        if (previous)
                            previous.forceActiveFocus(Qt.BacktabFocusReason)
                    }
                    Keys.onReturnPressed: function(event) {
                        if (root.maxLines === 1) {
                            root.submitted(area.text)
                            event.accepted = true
                        } else {
                            event.accepted = false
                        }
                    }
                }
            }
        }
        FontMetrics {
            id: lineBox
            font: area.font
        }
    }
    Label {
        objectName: "fieldSupport"
        visible: text.length > 0
        Layout.fillWidth: true
        text: root.errorText.length > 0 ? root.errorText : root.helperText
        textFormat: Text.PlainText
        color: root.errorText.length > 0 ? "#D32F2F" : "#757575"
        font.pixelSize: 12
        leftPadding: 10
        wrapMode: Text.Wrap
    }
}
