import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The Profile tab's content: the learner's summary, details and subjects. The summary card and
// the details panel stand side by side from a width of 780, else the card above the panel.
Item {
    id: tab
    objectName: "userProfileTab"
    // The app-wide state; App.appState when left empty.
    property AppState appState: null
    readonly property alias controller: profile
    readonly property bool sideBySide: width >= 780

    UserProfileTabController {
        id: profile
        objectName: "userProfileTabController"
        appState: tab.appState
    }
    // The details page and the switcher opened from here: the tab loads again when they close.
    PageReturnWatcher {
        id: pages
        onReturned: profile.reload()
    }

    Label {
        objectName: "profileUnavailable"
        anchors.centerIn: parent
        visible: !profile.hasUser
        text: "Profile details not available"
        color: Theme.onSurfaceVariant
    }

    Flickable {
        id: flick
        objectName: "profileScroll"
        anchors.fill: parent
        visible: profile.hasUser
        contentWidth: width
        contentHeight: content.height + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Item {
            id: content
            readonly property real available: Math.min(980, flick.width - 32)
            x: (flick.width - width) / 2
            y: 16
            width: Math.max(0, available)
            height: tab.sideBySide ? Math.max(card.height, panel.height) : card.height + 16 + panel.height

            Item {
                id: card
                objectName: "profileSummaryCard"
                x: 0
                y: 0
                width: tab.sideBySide ? (content.width - 16) * 0.4 : content.width
                height: cardColumn.implicitHeight + 40

                Canvas {
                    id: cardBackground
                    anchors.fill: parent
                    readonly property color from: App.partner.primary700
                    readonly property color to: App.partner.primary500
                    onWidthChanged: requestPaint()
                    onHeightChanged: requestPaint()
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        const r = 20
                        const gradient = ctx.createLinearGradient(0, 0, width, height)
                        gradient.addColorStop(0, from)
                        gradient.addColorStop(1, to)
                        ctx.fillStyle = gradient
                        ctx.beginPath()
                        ctx.roundedRect(0, 0, width, height, r, r)
                        ctx.fill()
                    }
                }

                ColumnLayout {
                    id: cardColumn
                    x: 20
                    y: 20
                    width: card.width - 40
                    spacing: 14

                    RowLayout {
                        Layout.fillWidth: true
                        Rectangle {
                            objectName: "profileAvatar"
                            Layout.preferredWidth: 78
                            Layout.preferredHeight: 78
                            radius: 39
                            color: Qt.rgba(1, 1, 1, 0.22)
                            Label {
                                objectName: "profileInitials"
                                anchors.centerIn: parent
                                textFormat: Text.PlainText
                                text: profile.initials
                                color: "white"
                                font.bold: true
                                font.pointSize: 28
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Button {
                            id: editButton
                            objectName: "editDetailsButton"
                            Layout.alignment: Qt.AlignTop
                            text: "Edit"
                            leftPadding: 14
                            rightPadding: 16
                            ButtonFocusRing { button: editButton; radius: 22; border.color: "white" }
                            contentItem: RowLayout {
                                spacing: 6
                                MaterialIcon {
                                    name: "edit"
                                    size: 18
                                    color: App.partner.primary700
                                }
                                Label {
                                    text: "Edit"
                                    font.bold: true
                                    color: App.partner.primary700
                                }
                            }
                            background: Rectangle {
                                implicitHeight: 36
                                radius: 18
                                color: editButton.down ? "#EEEEEE" : "white"
                            }
                            onClicked: pages.open("/user-details-page", profile.userArgument())
                        }
                    }

                    Button {
                        id: manageButton
                        objectName: "manageProfilesButton"
                        Layout.fillWidth: true
                        text: "Manage Student Profiles"
                        ButtonFocusRing { button: manageButton; radius: 12; border.color: "white" }
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            MaterialIcon {
                                name: "switch_account"
                                size: 20
                                color: "white"
                            }
                            Label {
                                text: "Manage Student Profiles"
                                color: "white"
                                font.bold: true
                            }
                            Item { Layout.fillWidth: true }
                        }
                        background: Rectangle {
                            implicitHeight: 40
                            radius: 10
                            color: manageButton.down ? Qt.rgba(1, 1, 1, 0.15) : "transparent"
                            border.width: 1
                            border.color: "white"
                        }
                        onClicked: pages.open("/user-switcher-page")
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "profileName"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: profile.name
                            color: "white"
                            font.bold: true
                            font.pointSize: 24
                            wrapMode: Text.Wrap
                        }
                        Label {
                            objectName: "profileUsername"
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: "@" + profile.username
                            color: Qt.rgba(1, 1, 1, 0.85)
                            elide: Text.ElideRight
                        }
                    }

                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: [
                                { key: "type", icon: "badge", text: profile.typeText },
                                { key: "subjects", icon: "menu_book", text: profile.subjectCountText },
                                { key: "country", icon: "public", text: profile.country }
                            ]
                            delegate: Rectangle {
                                id: pill
                                required property var modelData
                                objectName: "profilePill_" + modelData.key
                                readonly property string text: modelData.text
                                width: pillRow.implicitWidth + 20
                                height: pillRow.implicitHeight + 10
                                radius: height / 2
                                color: Qt.rgba(1, 1, 1, 0.18)
                                RowLayout {
                                    id: pillRow
                                    anchors.centerIn: parent
                                    spacing: 6
                                    MaterialIcon {
                                        name: pill.modelData.icon
                                        size: 16
                                        color: "white"
                                    }
                                    Label {
                                        textFormat: Text.PlainText
                                        text: pill.text
                                        color: "white"
                                        font.pixelSize: 13
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: brandRow.implicitHeight + 20
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.14)
                        RowLayout {
                            id: brandRow
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 12
                            Rectangle {
                                Layout.preferredWidth: 46
                                Layout.preferredHeight: 46
                                radius: 8
                                color: "white"
                                FittedImage {
                                    objectName: "profileLogo"
                                    anchors.fill: parent
                                    anchors.margins: 5
                                    picture: CustomParam.logoSource.startsWith("file:") ? CustomParam.logoSource : Assets.assetUrl(CustomParam.logoSource)
                                    fillMode: Image.PreserveAspectFit
                                    asynchronous: true
                                }
                            }
                            Label {
                                objectName: "profileAppName"
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: CustomParam.appName
                                color: "white"
                                font.bold: true
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            ProfileDetailsPanel {
                id: panel
                x: tab.sideBySide ? card.width + 16 : 0
                y: tab.sideBySide ? 0 : card.height + 16
                width: tab.sideBySide ? (content.width - 16) * 0.6 : content.width
                controller: profile
            }
        }
    }
}
