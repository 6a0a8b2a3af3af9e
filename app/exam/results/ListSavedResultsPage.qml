pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Exam

// "/list-saved-result-page": the learner's saved objective results of the active package, newest
// first. A card opens the result breakdown; its menu uploads the result again or deletes it.
PlatformLayout {
    id: page
    objectName: "listSavedResultsPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Saved Results"
    subtitle: "Review previous exams and continue improving"
    maxWidth: 960
    // Made by the app bar from its own file (a component of this file could not be made there).
    actions: Qt.createComponent("RefreshSavedResultsAction.qml")

    SavedResultsController {
        id: pageState
        objectName: "savedResultsController"
    }

    function confirmDelete(row) {
        DialogService.open("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml", {
            title: "Delete saved result?",
            message: "This saved exam result will be permanently removed.",
            continueLabel: "Delete result",
            isDestructive: true,
            continueAction: function() { pageState.remove(row) }
        })
    }

    AsyncStateMessage {
        objectName: "savedResultsState"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0 || pageState.count === 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading
            : (pageState.errorText.length > 0 ? AsyncStateMessage.Type.Error : AsyncStateMessage.Type.Empty)
        title: pageState.loading ? "Loading saved results"
            : (pageState.errorText.length > 0 ? pageState.errorText : "No saved results yet")
        message: pageState.errorText.length > 0 ? "The saved results could not be read. Please try again."
            : "Completed exams will appear here so you can review your progress."
        actionLabel: pageState.errorText.length > 0 ? "Try again" : ""
        action: pageState.errorText.length > 0 ? function() { pageState.retry() } : null
    }

    ListView {
        id: list
        objectName: "savedResultsList"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0 && pageState.count > 0
        model: pageState.results
        spacing: 12
        clip: true
        bottomMargin: 32
        ScrollBar.vertical: ScrollBar {}

        // A card is one button the keys reach as well (Tab, then Space or Return), its focus
        // ringed on its edge; its ⋮ button is a stop of its own.
        delegate: AbstractButton {
            id: card
            objectName: "savedResultCard"
            required property int index
            required property string title
            required property string score
            required property string maximum
            required property string subjects
            required property string duration
            required property string average
            required property string createdAt
            required property bool uploaded
            required property string uploadTooltip
            required property string uploadLabel
            required property bool busy

            width: list.width
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            padding: 16
            Accessible.role: Accessible.Button
            Accessible.name: card.title
            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) card.clicked() }
            onClicked: pageState.open(card.index)

            background: Rectangle {
                radius: 16
                color: card.down ? Theme.surfaceContainerLow : Theme.cardColor
                border.color: Theme.cardBorder
            }
            ButtonFocusRing {
                button: card
                inside: true
                radius: 16
            }

            // The row's parts are named for the card's ring and menu; made at once, as a card's content is.
            contentItem: RowLayout { // qmllint disable deferred-property-id
                spacing: 16
                Rectangle {
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    Layout.alignment: Qt.AlignTop
                    radius: 14
                    color: Theme.primaryContainer
                    Column {
                        anchors.centerIn: parent
                        Label {
                            objectName: "savedResultScore"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: card.score
                            textFormat: Text.PlainText
                            font.pixelSize: 22
                            font.bold: true
                            color: Theme.onPrimaryContainer
                        }
                        Label {
                            objectName: "savedResultMaximum"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: card.maximum
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.onPrimaryContainer
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "savedResultTitle"
                            Layout.fillWidth: true
                            text: card.title
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            elide: Text.ElideRight
                            color: Theme.onSurface
                        }
                        MaterialIcon {
                            objectName: "savedResultUploadStatus"
                            name: card.uploaded ? "cloud_done" : "smartphone"
                            size: 20
                            color: card.uploaded ? Theme.semantic.success : Theme.onSurfaceVariant
                            Accessible.name: card.uploadTooltip
                            HoverHandler { id: statusHover }
                            ToolTip.visible: statusHover.hovered
                            ToolTip.text: card.uploadTooltip
                        }
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 16
                        Repeater {
                            model: [{ icon: "menu_book", text: card.subjects },
                                    { icon: "schedule", text: card.duration },
                                    { icon: "insights", text: card.average }]
                            delegate: Row {
                                id: meta
                                required property var modelData
                                spacing: 4
                                MaterialIcon { name: meta.modelData.icon; size: 16; color: Theme.onSurfaceVariant }
                                Label {
                                    objectName: "savedResultMeta"
                                    text: meta.modelData.text
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: Theme.onSurfaceVariant
                                }
                            }
                        }
                    }
                    Label {
                        objectName: "savedResultCreatedAt"
                        visible: card.createdAt.length > 0
                        text: card.createdAt
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
                Item {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    Layout.alignment: Qt.AlignTop
                    ToolButton {
                        id: menuButton
                        objectName: "savedResultMenuButton"
                        anchors.fill: parent
                        enabled: !card.busy
                        ToolTip.visible: hovered
                        ToolTip.text: "Result actions"
                        Accessible.name: "Result actions"
                        // Return stays here rather than opening the card around it.
                        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) menuButton.clicked() }
                        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) menuButton.clicked() }
                        ButtonFocusRing {
                            button: menuButton
                            inside: true
                            radius: 20
                        }
                        contentItem: Item {
                            MaterialIcon {
                                anchors.centerIn: parent
                                visible: !card.busy
                                name: "more_vert"
                                color: Theme.onSurface
                            }
                            LoadingIcon {
                                objectName: "savedResultBusy"
                                anchors.centerIn: parent
                                visible: card.busy
                            }
                        }
                        onClicked: menu.open()
                    }
                    Menu {
                        id: menu
                        objectName: "savedResultMenu"
                        y: menuButton.height
                        MenuItem {
                            id: uploadItem
                            objectName: "savedResultUpload"
                            height: 48
                            text: card.uploadLabel
                            contentItem: ControlText { control: uploadItem }
                            onTriggered: pageState.upload(card.index)
                        }
                        MenuItem {
                            objectName: "savedResultDelete"
                            height: 48
                            text: "Delete"
                            onTriggered: page.confirmDelete(card.index)
                        }
                    }
                }
            }
        }
    }
}
