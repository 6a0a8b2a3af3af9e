pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "/question-search-page" (an ExamContent): keyword search over the installed past questions or
// study materials, as the learner types.
PlatformLayout {
    id: page
    objectName: "questionSearchPage"

    property string routeName
    property string pageName
    property var routeArgument
    readonly property alias controller: pageState

    title: "Search Questions"
    subtitle: pageState.examName
    maxWidth: 1100

    // The marked query in a snippet: the edition's dark primary on its light secondary tint.
    readonly property string markColor: (Theme.dark ? Theme.primary50 : Theme.primary700).toString()
    readonly property string markBackground: Qt.tint(Theme.cardColor, Qt.rgba(Theme.secondary500.r, Theme.secondary500.g,
                                                                                Theme.secondary500.b, Theme.dark ? 0.45 : 0.25)).toString()

    QuestionSearchController {
        id: pageState
        objectName: "questionSearchController"
        examContent: page.routeArgument
    }

    AsyncStateMessage {
        objectName: "searchPreparing"
        anchors.fill: parent
        visible: pageState.loading || pageState.errorText.length > 0
        type: pageState.loading ? AsyncStateMessage.Type.Loading : AsyncStateMessage.Type.Error
        title: pageState.loading ? "Preparing search" : "Unable to prepare search"
        message: pageState.loading ? "" : pageState.errorText
        actionLabel: pageState.loading ? "" : "Try again"
        action: pageState.loading ? null : function() { pageState.retry() }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !pageState.loading && pageState.errorText.length === 0
        spacing: 10

        // The search header.
        TextField {
            id: field
            objectName: "searchField"
            maximumLength: 200
            Layout.fillWidth: true
            placeholderText: "Search questions, explanations, topics..."
            leftPadding: 44
            rightPadding: clearButton.visible ? 44 : 12
            focus: true
            Accessible.name: "Search"
            Component.onCompleted: forceActiveFocus()
            onTextChanged: pageState.query = text
            MaterialIcon {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.onSurfaceVariant
            }
            ToolButton {
                id: clearButton
                objectName: "searchClear"
                visible: field.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.text: "Clear"
                Accessible.name: "Clear"
                contentItem: MaterialIcon { name: "close"; color: Theme.onSurfaceVariant }
                onClicked: field.clear()
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            Row {
                objectName: "contentTypeSwitch"
                spacing: 0
                Repeater {
                    model: 2
                    delegate: Button {
                        id: segment
                        required property int index
                        objectName: "contentType_" + segment.index
                        text: segment.index === 0 ? "Past questions" : "Study materials"
                        checkable: true
                        checked: pageState.contentType === segment.index
                        flat: !checked
                        highlighted: checked
                        onClicked: pageState.contentType = segment.index
                        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) segment.clicked() }
                        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) segment.clicked() }
                        ButtonFocusRing { button: segment; radius: 8 }
                        // The chosen one in the theme's primary colour with its own ink, which
                        // reads in both themes (the style's white ink does not on a dark theme's
                        // light primary).
                        contentItem: Label {
                            objectName: "contentTypeText"
                            text: segment.text
                            textFormat: Text.PlainText
                            font: segment.font
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: segment.checked ? Theme.onPrimary : Theme.onSurface
                        }
                        background: Rectangle {
                            implicitWidth: 64
                            implicitHeight: 36
                            radius: 4
                            color: segment.checked ? Theme.primary
                                 : segment.down ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16)
                                 : segment.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                                 : "transparent"
                        }
                    }
                }
            }
            ComboBox {
                id: subjectChooser
                objectName: "subjectChooser"
                width: 260
                model: pageState.courseNames
                delegate: ComboBoxEntry { box: subjectChooser }
                currentIndex: pageState.courseIndex
                onActivated: (index) => pageState.courseIndex = index
                // The keyboard focus, ringed around the box as ButtonFocusRing rings a button.
                Rectangle {
                    objectName: "subjectChooserFocusRing"
                    x: subjectChooser.leftInset - 4
                    y: subjectChooser.topInset - 4
                    width: subjectChooser.width - subjectChooser.leftInset - subjectChooser.rightInset + 8
                    height: subjectChooser.height - subjectChooser.topInset - subjectChooser.bottomInset + 8
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.onSurface
                    visible: subjectChooser.visualFocus
                }
            }
        }

        // The status line.
        Column {
            Layout.fillWidth: true
            spacing: 4
            ProgressBar {
                objectName: "searchProgress"
                width: parent.width
                height: 2
                indeterminate: true
                visible: pageState.searching && !pageState.typing
            }
            Label {
                objectName: "searchStatus"
                text: pageState.statusText
                textFormat: Text.PlainText
                visible: text.length > 0
                color: Theme.onSurfaceVariant
            }
        }

        // The result area.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            EmptyRecords {
                objectName: "searchPrompt"
                anchors.fill: parent
                visible: pageState.body === "prompt" || pageState.body === "empty"
                icon: "manage_search"
                text: pageState.body === "prompt" ? "Search past questions or study materials by keyword." : "No matching content found."
            }
            Loading {
                objectName: "searchLoading"
                anchors.fill: parent
                visible: pageState.body === "loading"
            }
            AsyncStateMessage {
                objectName: "searchError"
                anchors.fill: parent
                visible: pageState.body === "error"
                type: AsyncStateMessage.Type.Error
                title: "Unable to search"
                message: pageState.searchError
                actionLabel: "Try again"
                action: function() { pageState.refreshSearch() }
            }
            ListView {
                id: list
                objectName: "searchResults"
                anchors.fill: parent
                visible: pageState.body === "list"
                model: pageState.results
                spacing: 8
                clip: true
                ScrollBar.vertical: ScrollBar {}
                delegate: CardRow {
                    id: tile
                    required property int index
                    required property string kind
                    required property string title
                    required property string subtitle
                    required property string snippet
                    objectName: "searchResult_" + tile.index
                    width: list.width
                    implicitHeight: tile.implicitContentHeight + 24
                    Accessible.name: tile.title
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 44
                            implicitHeight: 44
                            radius: 10
                            color: Theme.primaryContainer
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: tile.kind === "question" ? "quiz" : "menu_book"
                                color: Theme.onPrimaryContainer
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: tile.title
                                textFormat: Text.PlainText
                                font.bold: true
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.onSurface
                            }
                            Label {
                                Layout.fillWidth: true
                                text: tile.subtitle
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                elide: Text.ElideRight
                                color: Theme.onSurfaceVariant
                            }
                            Label {
                                objectName: "searchSnippet"
                                Layout.fillWidth: true
                                // own-rich-text: the controller escapes the snippet around its marks
                                textFormat: Text.RichText
                                text: pageState.highlighted(tile.snippet, page.markColor, page.markBackground)
                                wrapMode: Text.Wrap
                                // Rich text keeps no line count of its own: three lines at most.
                                Layout.maximumHeight: Math.ceil(font.pixelSize * 1.35 * 1.2 * 3)
                                clip: true
                                lineHeight: 1.35
                                color: Theme.onSurface
                            }
                        }
                        MaterialIcon {
                            name: "chevron_right"
                            color: Theme.onSurfaceVariant
                        }
                    }
                    onClicked: pageState.openResult(tile.index)
                }
            }
        }
    }
}
