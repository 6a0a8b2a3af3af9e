import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import BrightPath.Core

// The advertisement card of the school-management product Rostera. Above 700 pixels of room
// inside the card the text and the banner stand side by side, else the text is above the banner.
// A tap on the card or on "Learn More" opens the product's site.
Item {
    id: root

    readonly property real sideSpace: Responsive.isDesktop(WindowWidth.value > 0 ? WindowWidth.value : width) ? 16 : 2
    // The width inside the card's padding.
    readonly property real availableWidth: card.width - 48
    readonly property bool sideBySide: availableWidth > 700

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 28

    function open() { UrlLauncher.launchUrl(UrlLauncher.rosteraUrl) }

    ColumnLayout {
        id: column
        x: root.sideSpace
        y: 14
        width: root.width - 2 * root.sideSpace
        spacing: 1

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "-------- Ad Board --------"
            color: "#BDBDBD"
            font.pixelSize: 12
            font.weight: Font.Medium
        }
        Rectangle {
            id: card
            objectName: "rosteraCard"
            Layout.fillWidth: true
            implicitHeight: layout.implicitHeight + 48
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: App.partner.primary50 }
                GradientStop { position: 1; color: App.partner.primary200 }
            }
            border.color: Qt.rgba(0, 0, 0, 0.06)

            TapHandler {
                onTapped: root.open()
            }

            GridLayout {
                id: layout
                objectName: "rosteraLayout"
                x: 24
                y: 24
                width: root.availableWidth
                columns: root.sideBySide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 16

                ColumnLayout {
                    objectName: "rosteraText"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 0
                    RowLayout {
                        spacing: 10
                        Image {
                            source: Assets.assetUrl("assets/images/rostera_logo.png")
                            Layout.preferredHeight: 28
                            Layout.preferredWidth: 28
                            fillMode: Image.PreserveAspectFit
                        }
                        Label {
                            Layout.fillWidth: true
                            text: "Rostera for School Owners"
                            color: Theme.primary700
                            font.pixelSize: 18
                            font.bold: true
                            wrapMode: Text.Wrap
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        text: "Digitize your School with our School Management Platform"
                        font.bold: true
                        lineHeight: 1.3
                        wrapMode: Text.Wrap
                        color: "#212121"
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.topMargin: 10
                        text: "Manage results, own a website, record fees, payroll, assignments, attendance, communications — all in one platform built for your schools."
                        color: "#424242"
                        lineHeight: 1.5
                        wrapMode: Text.Wrap
                    }
                    Button {
                        id: learnMore
                        objectName: "rosteraLearnMore"
                        Layout.topMargin: 20
                        text: "Learn More"
                        leftPadding: 24
                        rightPadding: 24
                        topPadding: 12
                        bottomPadding: 12
                        // The card keeps its pale face in both themes: the ring takes the card's text colour.
                        ButtonFocusRing { button: learnMore; radius: height / 2; border.color: "#212121" }
                        contentItem: Label {
                            text: "Learn More"
                            color: "white"
                            font.bold: true
                            horizontalAlignment: Text.AlignHCenter
                        }
                        background: Rectangle {
                            radius: height / 2
                            color: Theme.primary500
                        }
                        onClicked: root.open()
                    }
                }
                Image {
                    objectName: "rosteraBanner"
                    source: Assets.assetUrl("assets/images/rostera-banner.jpg")
                    fillMode: Image.PreserveAspectCrop
                    Layout.fillWidth: !root.sideBySide
                    Layout.preferredWidth: root.sideBySide ? Math.min(320, root.availableWidth * 0.4) : root.availableWidth
                    Layout.preferredHeight: Layout.preferredWidth * 3 / 4
                    Layout.alignment: Qt.AlignVCenter
                }
            }
        }
    }
}
