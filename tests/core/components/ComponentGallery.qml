import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import BrightPath.Core

// Test-only page: every shared component in its states, for screenshots.
Rectangle {
    id: gallery
    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        // Buttons, inputs, alerts, rows.
        ColumnLayout {
            Layout.preferredWidth: 400
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 8

            Label { text: "Buttons"; font.bold: true; color: Theme.onSurface }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                BrandElevatedButton { label: "Continue" }
                BrandElevatedButton { label: "Send"; iconName: "send" }
                BrandElevatedButton { label: "Saving"; isLoading: true }
                BrandElevatedButton { label: "No, Thanks"; variant: "accent" }
                BrandElevatedButton { variant: "dark" }
                BrandOutlinedButton { label: "Outlined" }
                BrandOutlinedButton { label: "Loading"; isLoading: true }
                BrandElevatedButton { label: "A long label that needs more than two lines of room to be shown whole"; fixedSize: Qt.size(180, 64) }
            }
            RowLayout {
                BrandSwitch { value: true }
                BrandSwitch { value: false }
                YoutubeButton { title: "Mathematics - Question 4"; link: "https://www.youtube.example/watch" }
            }
            OutlinedTextField {
                Layout.fillWidth: true
                label: "Phone number"
                prefixIcon: "phone"
                text: "0803 12"
                maxLines: 1
                errorText: "Enter a valid phone number"
            }
            OutlinedDropdownButton {
                Layout.fillWidth: true
                hint: "Choose an exam body"
                items: [{ value: "waec", label: "WAEC" }, { value: "neco", label: "NECO" }]
            }
            AlertMessage { Layout.fillWidth: true; type: AlertMessage.Type.Success; message: "Your profile was saved."; showIcon: true }
            AlertMessage { Layout.fillWidth: true; type: AlertMessage.Type.Danger; message: "The download failed."; showIcon: true }
            AlertMessage { Layout.fillWidth: true; type: AlertMessage.Type.Info; message: "Results upload when you are online." }
            LabelText { label: "Candidate:"; value: "Ada Obi" }
        }

        // State messages, tiles, the contact card.
        ColumnLayout {
            Layout.preferredWidth: 380
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 8

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: [
                        { type: AsyncStateMessage.Type.Loading, title: "Loading results" },
                        { type: AsyncStateMessage.Type.Empty, title: "No saved results" },
                        { type: AsyncStateMessage.Type.Error, title: "Could not load" },
                        { type: AsyncStateMessage.Type.Offline, title: "You are offline" }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        Layout.fillWidth: true
                        Layout.preferredHeight: 236
                        color: Theme.surface
                        border.color: Theme.outlineVariant
                        radius: 8
                        AsyncStateMessage {
                            anchors.fill: parent
                            compact: true
                            type: parent.modelData.type
                            title: parent.modelData.title
                            actionLabel: "Try again"
                            Component.onCompleted: {
                                if (type >= AsyncStateMessage.Type.Error)
                                    action = function() {}
                            }
                        }
                    }
                }
            }
            RowLayout {
                spacing: 8
                ItemSlab { Layout.preferredWidth: 180; title: "Practice by topic"; icon: "menu_book"; color: "#3949AB"; tint: "#26A69A" }
                ItemSlab { Layout.preferredWidth: 180; title: "Flash cards (hovered)"; icon: "style"; color: "#E65100"; tint: "#FFB300"; showHovered: true }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignTop
            spacing: 8
            ContactDetails {
                Layout.fillWidth: true
                title: "Need help? Contact us"
            }
            RosteraAd {
                Layout.fillWidth: true
            }
        }
    }

    DialogHost {}
}
