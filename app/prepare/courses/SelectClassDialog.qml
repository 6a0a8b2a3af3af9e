pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "Select Class": one row per class level of the exam content; a tap closes the dialog and opens
// the subjects of topic practice for that class. No buttons: a tap outside closes it.
Dialog {
    id: dialog
    objectName: "selectClassDialog"

    property int dialogId: -1
    property bool isTheory: false
    property int examContentId: 0
    readonly property alias controller: classes

    title: "Select Class"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 24
    topPadding: 12
    exit: Transition {}
    background: Rectangle {
        radius: 28
        color: Theme.dark ? "#424242" : Theme.primary50
    }

    SelectClassController {
        id: classes
        objectName: "selectClassController"
        isTheory: dialog.isTheory
        examContentId: dialog.examContentId
    }

    header: Label {
        objectName: "dialogTitle"
        text: dialog.title
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.pixelSize: 22
        color: Theme.onSurface
    }

    Item {
        id: body
        readonly property bool listed: !classes.loading && classes.errorText.length === 0 && classes.titles.length > 0
        implicitWidth: Math.min(420, dialog.parent ? dialog.parent.width - 96 : 420)
        implicitHeight: Math.min(420, body.listed ? list.contentHeight : 220)

        Loading {
            objectName: "classesLoading"
            anchors.fill: parent
            visible: classes.loading
            text: "Loading..."
        }
        AsyncStateMessage {
            objectName: "classesError"
            anchors.fill: parent
            visible: !classes.loading && classes.errorText.length > 0
            type: AsyncStateMessage.Type.Error
            title: classes.errorText
            message: "The classes could not be read. Please try again."
            actionLabel: "Try again"
            action: function() { classes.retry() }
            compact: true
        }
        EmptyRecords {
            objectName: "classesEmpty"
            anchors.fill: parent
            visible: !classes.loading && classes.errorText.length === 0 && classes.titles.length === 0
            icon: "hourglass_empty"
            compact: true
        }
        ListView {
            id: list
            objectName: "classList"
            anchors.fill: parent
            visible: body.listed
            clip: true
            spacing: 8
            model: classes.titles
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: AbstractButton {
                id: row
                required property string modelData
                required property int index
                objectName: "classRow_" + index
                width: ListView.view.width
                implicitHeight: 52
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: {
                    // The page opens under the dialog, which then closes.
                    classes.choose(row.index)
                    DialogService.close(dialog.dialogId, true)
                }
                // A hovered or focused row stands out from the dialog on a surface that the brand
                // chevron reads on at 4.5:1: white on the light dialog's tint, the dark surface on its
                // grey (a brand tint over either took the chevron below that).
                background: Rectangle {
                    radius: 12
                    color: row.hovered || row.visualFocus ? (Theme.dark ? Theme.semantic.surface : "white") : "transparent"
                    border.width: row.visualFocus ? 2 : 1
                    border.color: Theme.primary500
                }
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        text: row.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.onSurface
                    }
                    MaterialIcon {
                        Layout.rightMargin: 10
                        name: "chevron_right"
                        color: Theme.primaryText
                    }
                }
            }
        }
    }
}
