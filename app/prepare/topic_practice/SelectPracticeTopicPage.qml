pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/select-practice-topic-page": choose topics of a subject (searchable; the selection stays
// through searches) and continue to the ranges of their questions. The route argument is the
// SelectPracticeTopicArg.
PlatformLayout {
    id: page
    objectName: "selectPracticeTopicPage"
    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Select Practice Topics"
    subtitle: pageState.subtitle
    maxWidth: 760

    SelectPracticeTopicController {
        id: pageState
        objectName: "selectPracticeTopicController"
        arg: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "topicsLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Loading topics"
    }
    AsyncStateMessage {
        objectName: "topicsError"
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length > 0
        type: AsyncStateMessage.Type.Error
        title: "Unable to load topics"
        message: pageState.errorText
        actionLabel: "Try again"
        action: function() { pageState.retry() }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            Label {
                objectName: "selectedCount"
                Layout.fillWidth: true
                text: pageState.selectedCount + " selected"
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.onSurface
            }
            Button {
                objectName: "clearSelection"
                visible: pageState.selectedCount > 0
                flat: true
                text: "Clear selection"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: pageState.clearSelection()
            }
        }
        GenericSearchBar {
            id: searchBar
            objectName: "topicSearch"
            Layout.fillWidth: true
            onTextChanged: pageState.search(text)
        }
        AsyncStateMessage {
            objectName: "topicsEmpty"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pageState.shownCount === 0
            compact: true
            type: AsyncStateMessage.Type.Empty
            title: pageState.emptyTitle
            message: pageState.emptyMessage
        }
        ListView {
            id: list
            objectName: "topicList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pageState.shownCount > 0
            clip: true
            spacing: 8
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            model: pageState.topics
            delegate: AbstractButton {
                id: card
                required property int index
                required property string title
                required property bool chosen
                objectName: "topicCard_" + title
                width: ListView.view.width
                implicitHeight: Math.max(64, cardRow.implicitHeight + 24)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.CheckBox
                Accessible.checkable: true
                Accessible.checked: chosen
                Accessible.name: title
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: pageState.toggle(card.index)
                background: Rectangle {
                    radius: 14
                    color: card.chosen ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.10) : Theme.surface
                    border.width: card.chosen || card.visualFocus ? 2 : 1
                    border.color: card.chosen || card.visualFocus ? Theme.primary500 : Theme.outline
                }
                contentItem: Item {}
                RowLayout {
                    id: cardRow
                    x: 16
                    width: card.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    MaterialIcon {
                        name: card.chosen ? "check_circle" : "radio_button_unchecked"
                        color: card.chosen ? Theme.primary500 : Theme.outline
                    }
                    Label {
                        Layout.fillWidth: true
                        text: card.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                    Label {
                        text: card.chosen ? "Selected" : "Select"
                        color: card.chosen ? Theme.primary500 : Theme.onSurfaceVariant
                        font.bold: card.chosen
                    }
                }
            }
        }
        BrandElevatedButton {
            objectName: "continueButton"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            label: pageState.continueLabel
            iconName: "arrow_forward"
            enabled: pageState.selectedCount > 0
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: pageState.continueToPractice()
        }
    }
}
