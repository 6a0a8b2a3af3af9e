import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The rating prompt: a card with a gradient header, five stars, the checkbox "Don't show this
// again" and the choices "No, Thanks", "Rate Now" and "Maybe later". Only a choice closes it.
Popup {
    id: dialog
    objectName: "appRatingPrompt"

    property int dialogId: -1
    readonly property alias controller: prompt

    AppRatingPromptDialog {
        id: prompt
        objectName: "appRatingController"
        dialogId: dialog.dialogId
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    width: Math.min(420, (parent ? parent.width : 468) - 48)
    exit: Transition {}

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 6
            radius: 28
            color: Theme.dark ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: Theme.dark ? "#2B2B2B" : "white"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header band: star tile, close button, heading.
        Rectangle {
            id: band
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 40
            radius: 28
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.primary500 }
                GradientStop { position: 1; color: Theme.secondary500 }
            }
            Rectangle {
                // squares the lower corners of the band
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 28
                gradient: band.gradient
            }
            ColumnLayout {
                id: header
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 14
                RowLayout {
                    Layout.fillWidth: true
                    Rectangle {
                        implicitWidth: 56
                        implicitHeight: 56
                        radius: 16
                        color: Qt.rgba(1, 1, 1, 0.2)
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: "star"
                            size: 32
                            color: "white"
                        }
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        objectName: "ratingClose"
                        Layout.alignment: Qt.AlignTop
                        enabled: !prompt.isOpening
                        Accessible.name: "Close"
                        contentItem: MaterialIcon {
                            name: "close"
                            color: Theme.onSecondary
                        }
                        onClicked: prompt.closeLater()
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Enjoying " + CustomParam.appName + "?"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                    wrapMode: Text.Wrap
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: 5
                    delegate: MaterialIcon {
                        required property int index
                        name: "star"
                        color: "#FFC107"
                    }
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: "1 minute"
                    color: Theme.primaryText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4
                    bottomPadding: 4
                    background: Rectangle {
                        radius: height / 2
                        color: Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.1)
                    }
                }
            }
            Label {
                text: "Your feedback matters"
                font.pixelSize: 17
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                text: "If this app has been helpful for your preparation, please give us a 5 star rating. It only takes a minute."
                font.pixelSize: 14
                lineHeight: 1.5
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                CheckBox {
                    id: dontShow
                    objectName: "ratingDontShow"
                    checked: prompt.dontShowAgain
                    Material.accent: Theme.primary500
                    Accessible.name: "Don't show this again"
                    onToggled: prompt.dontShowAgain = checked
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        text: "Don't show this again"
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "You can still rate the app later from the side menu."
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                BrandElevatedButton {
                    objectName: "ratingNoThanks"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    variant: "accent"
                    label: "No, Thanks"
                    enabled: !prompt.isOpening
                    onClicked: prompt.dismissForGood()
                }
                BrandElevatedButton {
                    objectName: "ratingRateNow"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: prompt.isOpening ? "Opening..." : "Rate Now"
                    iconName: "open_in_new"
                    isLoading: prompt.isOpening
                    onClicked: prompt.rateNow()
                }
            }
            Button {
                objectName: "ratingMaybeLater"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: "Maybe later"
                enabled: !prompt.isOpening
                onClicked: prompt.closeLater()
            }
        }
    }
}
