import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress

// "/study-coach": the offline study coach. The learner types a question or taps a quick action;
// the coach answers from the learner's own records, with cards that open the right page. The
// conversation lives only in this page.
PlatformLayout {
    id: page
    objectName: "studyCoachScreen"

    property string routeName
    property string pageName
    readonly property alias controller: coach
    readonly property alias messageList: messageList
    readonly property real windowWidth: WindowWidth.value > 0 ? WindowWidth.value : width

    title: "Study Coach"
    subtitle: "Personalized guidance from your offline study records"
    maxWidth: 960
    actions: offlineChip

    StudyCoachScreenController {
        id: coach
        objectName: "studyCoachController"
        onMessageAdded: Qt.callLater(page.scrollToEnd) // qmllint disable type property
    }

    // Brings the list to its end after the next frame, but only when the learner has not
    // scrolled more than 500 back from it.
    function scrollToEnd() {
        messageList.forceLayout()
        const end = Math.max(0, messageList.contentHeight - messageList.height) + messageList.originY
        // While the list is still on its way to the end, it counts as being where it is going.
        const current = scrollAnimation.running ? scrollAnimation.to : messageList.contentY
        if (!coach.followsEnd(current - messageList.originY, messageList.contentHeight, messageList.height))
            return
        scrollAnimation.stop()
        scrollAnimation.to = end
        scrollAnimation.duration = Theme.accessible(220)
        scrollAnimation.start()
    }

    function sendFromField() {
        if (coach.send(input.text))
            input.clear()
    }

    // The app-bar chip and the list's parts are Components that read the page by id, which the
    // linter does not follow.
    // qmllint disable unqualified
    Component {
        id: offlineChip
        Rectangle {
            objectName: "offlineChip"
            implicitWidth: offlineRow.implicitWidth + 16
            implicitHeight: 28
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.18)
            border.color: Qt.rgba(1, 1, 1, 0.4)
            HoverHandler { id: offlineHover }
            ToolTip.visible: offlineHover.hovered
            ToolTip.text: "Works without an internet connection"
            Accessible.name: "Offline. Works without an internet connection"
            Row {
                id: offlineRow
                anchors.centerIn: parent
                spacing: 4
                MaterialIcon { name: "bolt"; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Label { text: "Offline"; color: "white"; font.pixelSize: 12; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    ColumnLayout {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        spacing: 10

        // Header: who answers, and the quick questions.
        Rectangle {
            objectName: "coachHeader"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 24
            radius: 16
            color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, Theme.dark ? 0.16 : 0.06)
            border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.25)
            ColumnLayout {
                id: headerColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: Theme.primary500
                        MaterialIcon { anchors.centerIn: parent; name: "school"; color: "white" }
                    }
                    ColumnLayout {
                        spacing: 2
                        Label {
                            objectName: "coachName"
                            text: (App.partner ? App.partner.displayName : "") + " Study Coach"
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.onSurface
                        }
                        Label { text: "Works offline"; font.pixelSize: 12; color: Theme.onSurfaceVariant }
                    }
                }
                Flow {
                    objectName: "quickActions"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: coach.quickActions
                        delegate: AbstractButton {
                            id: quick
                            required property string modelData
                            required property int index
                            objectName: "quickAction_" + index
                            text: modelData
                            hoverEnabled: true
                            implicitWidth: quickLabel.implicitWidth + 24
                            implicitHeight: 32
                            Accessible.name: modelData
                            Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) quick.clicked() }
                            Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) quick.clicked() }
                            ButtonFocusRing {
                                button: quick
                                radius: 20
                            }
                            background: Rectangle {
                                radius: 16
                                color: quick.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.16)
                                                     : Theme.semantic.surface
                                border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.45)
                            }
                            contentItem: Label { // qmllint disable deferred-property-id
                                id: quickLabel
                                text: quick.text
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Theme.dark ? "white" : Theme.primary700
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            // A quick question goes out as it is and the field is cleared.
                            onClicked: {
                                if (coach.send(quick.modelData))
                                    input.clear()
                            }
                        }
                    }
                }
            }
        }

        ListView {
            id: messageList
            objectName: "coachMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            model: coach.messages
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // The learner takes over: no scrolling on their behalf.
            onMovementStarted: scrollAnimation.stop()

            NumberAnimation {
                id: scrollAnimation
                objectName: "coachScrollAnimation"
                target: messageList
                property: "contentY"
                easing.type: Easing.OutCubic
                // The list measures rows it had only estimated on the way: land on the true end.
                onFinished: messageList.positionViewAtEnd()
            }

            delegate: StudyCoachMessage {
                width: messageList.width
                controller: coach
                windowWidth: page.windowWidth
            }

            footer: Item {
                width: messageList.width
                height: coach.responding ? typing.height + 12 : 0
                Rectangle {
                    id: typing
                    objectName: "coachTyping"
                    y: 12
                    visible: coach.responding
                    width: typingText.implicitWidth + 28
                    height: typingText.implicitHeight + 16
                    radius: height / 2
                    color: Theme.semantic.background
                    border.color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.25)
                    Label {
                        id: typingText
                        anchors.centerIn: parent
                        text: "Checking your offline records..."
                        font.italic: true
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }

        // The question field (1 to 4 lines; Enter sends, Shift+Enter starts a new line) and send.
        RowLayout {
            objectName: "coachInputBar"
            Layout.fillWidth: true
            Layout.bottomMargin: 4 + Math.min(12, Qt.inputMethod.keyboardRectangle.height) // qmllint disable type property
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: inputScroll.implicitHeight + 8
                radius: 22
                color: Theme.semantic.surface
                border.width: input.activeFocus ? 2 : 1
                border.color: input.activeFocus ? Theme.primary500 : Theme.outlineVariant
                ScrollView {
                    id: inputScroll
                    x: 14
                    y: 4
                    width: parent.width - 28
                    implicitHeight: Math.min(Math.max(input.implicitHeight, lineMetrics.height + input.topPadding + input.bottomPadding),
                                             lineMetrics.height * 4 + input.topPadding + input.bottomPadding)
                    height: implicitHeight
                    TextArea {
                        id: input
                        objectName: "coachInput"
                        placeholderText: "Ask your Study Coach..."
                        wrapMode: TextEdit.Wrap
                        enabled: !coach.responding
                        background: null
                        topPadding: 8
                        bottomPadding: 8
                        leftPadding: 0
                        rightPadding: 0
                        color: Theme.onSurface
                        Accessible.name: "Ask your Study Coach"
                        TextLimit {
                            field: input
                            maximumLength: 2000
                        }
                        Keys.onReturnPressed: function(event) {
                            if (event.modifiers & Qt.ShiftModifier) {
                                event.accepted = false
                                return
                            }
                            event.accepted = true
                            page.sendFromField()
                        }
                        Keys.onEnterPressed: function(event) {
                            event.accepted = true
                            page.sendFromField()
                        }
                        // Tab and Shift+Tab leave the question instead of typing into it.
                        Keys.onTabPressed: {
                            const next = input.nextItemInFocusChain(true)
                            if (next)
                                next.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onBacktabPressed: {
                            const previous = input.nextItemInFocusChain(false)
                            if (previous)
                                previous.forceActiveFocus(Qt.BacktabFocusReason)
                        }
                    }
                }
                FontMetrics {
                    id: lineMetrics
                    font: input.font
                }
            }
            // The tooltip sits on a holder, so it also shows while the button is disabled.
            Item {
                objectName: "coachSendHolder"
                implicitWidth: 48
                implicitHeight: 48
                readonly property string tip: coach.responding ? "Study Coach is responding" : "Send message"
                HoverHandler { id: sendHover }
                ToolTip.visible: sendHover.hovered
                ToolTip.text: tip
                RoundButton {
                    id: sendButton
                    objectName: "coachSendButton"
                    anchors.fill: parent
                    enabled: !coach.responding && input.text.trim().length > 0
                    Accessible.name: parent.tip
                    Material.background: Theme.primary500
                    contentItem: MaterialIcon {
                        name: "send"
                        color: "white"
                        opacity: sendButton.enabled ? 1 : 0.6
                    }
                    onClicked: page.sendFromField()
                }
            }
        }
    }
    // qmllint enable unqualified
}
