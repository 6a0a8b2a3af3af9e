import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

// The state of a view that loads: a spinner with the title while loading, else an EmptyRecords
// with the icon and the default message of the state.
Item {
    id: root

    enum Type { Loading, Empty, Error, Offline }

    property int type: AsyncStateMessage.Type.Loading
    property string title
    property string message
    property string actionLabel
    property var action: null
    property bool compact: false

    readonly property string shownMessage: message.length > 0 ? message
        : (type === AsyncStateMessage.Type.Error ? "We could not load this information. Please try again."
           : (type === AsyncStateMessage.Type.Offline ? "Check your connection and try again. Saved content remains available offline." : ""))
    readonly property int inset: compact ? 12 : 24
    // A failure without a title of its own is headed by its message (never by the empty list's
    // "Nothing here yet").
    readonly property bool headedByMessage: title.length === 0
        && (type === AsyncStateMessage.Type.Error || type === AsyncStateMessage.Type.Offline)

    implicitWidth: type === AsyncStateMessage.Type.Loading ? loadingColumn.implicitWidth + 2 * inset : records.implicitWidth
    implicitHeight: type === AsyncStateMessage.Type.Loading ? loadingColumn.implicitHeight + 2 * inset : records.implicitHeight

    Item {
        objectName: "asyncLoading"
        anchors.fill: parent
        visible: root.type === AsyncStateMessage.Type.Loading
        Accessible.role: Accessible.Indicator
        Accessible.name: root.title

        Column {
            id: loadingColumn
            anchors.centerIn: parent
            width: Math.max(0, parent.width - 2 * root.inset)
            spacing: 12
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: root.visible && root.type === AsyncStateMessage.Type.Loading
                Material.accent: Theme.primary500
            }
            Label {
                objectName: "asyncLoadingTitle"
                visible: root.title.length > 0
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: root.title
                color: Theme.onSurface
            }
        }
    }

    EmptyRecords {
        id: records
        objectName: "asyncRecords"
        anchors.fill: parent
        visible: root.type !== AsyncStateMessage.Type.Loading
        title: root.headedByMessage ? root.shownMessage : root.title
        message: root.headedByMessage ? "" : root.shownMessage
        actionLabel: root.actionLabel
        action: root.action
        compact: root.compact
        icon: root.type === AsyncStateMessage.Type.Error ? "error_outline" : (root.type === AsyncStateMessage.Type.Offline ? "cloud_off" : "inbox")
    }
}
