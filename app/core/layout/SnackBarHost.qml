import QtQuick
import QtQuick.Controls
import BrightPath.Core

// Shows the snack bars asked of MessageService, one at a time, at the bottom edge.
Item {
    id: host
    anchors.fill: parent
    property var current: null
    property var queue: []
    readonly property bool showing: current !== null

    function take(message) {
        queue.push(message)
        if (!current)
            next()
    }
    function next() {
        current = queue.length > 0 ? queue.shift() : null
        if (current) {
            bar.reveal = 0
            showAnimation.restart()
            if (current.durationMs > 0) {
                hideTimer.interval = current.durationMs + (current.kind === "global" ? Theme.accessible(1000) : 0)
                hideTimer.restart()
            }
        }
    }
    function close(ranAction) {
        if (!current)
            return
        hideTimer.stop()
        if (!ranAction)
            MessageService.dismissed(current.id)
        current = null
        next()
    }

    Connections {
        target: MessageService
        function onMessageRequested(message) { host.take(message) }
    }
    Timer {
        id: hideTimer
        onTriggered: host.close(false)
    }

    Rectangle {
        id: bar
        objectName: "snackBar"
        visible: host.showing
        width: host.width
        height: column.implicitHeight + 32
        // How much of the bar has slid in (0 to 1). The bar's place follows its height and the
        // window's: a message that wraps once laid out, or a resized window, still shows whole.
        property real reveal: 0
        y: host.height - bar.height * reveal
        color: host.current && host.current.kind === "global" ? "#303030" : "#323232"

        NumberAnimation {
            id: showAnimation
            target: bar
            property: "reveal"
            from: 0
            to: 1
            duration: Theme.accessible(host.current && host.current.kind === "global" ? 1000 : 250)
            easing.type: Easing.OutCirc
        }

        // The message (under its title) and the action's button, each centred in the bar, whose
        // height follows the message: the button's own height (with its insets) fits inside.
        Item {
            anchors.fill: parent
            anchors.margins: 16
            Column {
                id: column
                anchors.left: parent.left
                anchors.right: action.active ? action.left : parent.right
                anchors.rightMargin: action.active ? 5 : 0
                y: Math.round((parent.height - height) / 2)
                spacing: 4
                Label {
                    objectName: "snackBarTitle"
                    visible: text.length > 0
                    textFormat: Text.PlainText
                    text: host.current ? host.current.title : ""
                    color: "white"
                    font.bold: true
                }
                Label {
                    objectName: "snackBarMessage"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: host.current ? host.current.message : ""
                    color: Qt.rgba(1, 1, 1, host.current && host.current.kind === "global" ? 0.6 : 0.87)
                    wrapMode: Text.Wrap
                }
            }
            // The action's button, made for a message that has one (the program's first view
            // compiles no button for a bar that is not shown).
            Loader {
                id: action
                anchors.right: parent.right
                y: Math.round((parent.height - height) / 2)
                width: Math.ceil(implicitWidth)
                height: Math.ceil(implicitHeight)
                active: host.current !== null && host.current.actionText.length > 0
                visible: active
                source: "SnackBarAction.qml"
                onLoaded: item.host = host
            }
        }
        DragHandler {
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: if (!active && Math.abs(centroid.scenePressPosition.x - centroid.scenePosition.x) > 48) host.close(false)
        }
    }
}
