import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content
import BrightPath.Shell

// "About": who provides the program (the tutorial centre's branding when one is customised, else
// the edition's), its version, how to reach them, a few links, clearing the cache and the subject
// update check.
PlatformLayout {
    id: aboutPage
    objectName: "aboutPage"
    title: "About"
    subtitle: "App information, support links and maintenance tools"
    maxWidth: 760
    readonly property alias controller: about

    AboutPageController {
        id: about
        objectName: "aboutPageController"
    }

    component InfoCard: Rectangle {
        id: infoCard
        property string heading
        default property alias rows: cardColumn.data
        implicitHeight: cardColumn.implicitHeight + 32
        radius: Theme.cardRadius
        color: Theme.cardColor
        border.color: Theme.cardBorder
        ColumnLayout {
            id: cardColumn
            x: 16
            y: 16
            width: infoCard.width - 32
            spacing: 2
            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                visible: infoCard.heading.length > 0
                text: infoCard.heading
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.bold: true
                color: Theme.onSurface
            }
        }
    }

    component InfoRow: ItemDelegate {
        id: infoRow
        property string iconName
        property string label
        property string value
        property bool destructive: false
        signal activated()
        Layout.fillWidth: true
        leftPadding: 4
        rightPadding: 4
        topPadding: 8
        bottomPadding: 8
        hoverEnabled: true
        Accessible.name: value.length > 0 ? label + " " + value : label
        // A delegate takes no focus by itself: this one is a control the keys reach.
        focusPolicy: Qt.StrongFocus
        ButtonFocusRing { button: infoRow; inside: true; radius: 10 }
        background: Rectangle {
            radius: 10
            color: infoRow.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 14
            MaterialIcon {
                name: infoRow.iconName
                color: infoRow.destructive ? Theme.error : Theme.primary500
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: infoRow.label
                    textFormat: Text.PlainText
                    font.weight: Font.Medium
                    color: infoRow.destructive ? Theme.error : Theme.onSurface
                }
                Label {
                    objectName: "infoValue"
                    Layout.fillWidth: true
                    visible: infoRow.value.length > 0
                    text: infoRow.value
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.onSurfaceVariant
                }
            }
        }
        onClicked: infoRow.activated()
    }

    Flickable {
        id: scroller
        objectName: "aboutScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 14

            // The header: logo, name, version and build.
            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                spacing: 6
                AppLogo {
                    objectName: "aboutLogo"
                    Layout.alignment: Qt.AlignHCenter
                    size: 88
                }
                Label {
                    objectName: "aboutAppName"
                    Layout.alignment: Qt.AlignHCenter
                    text: CustomParam.appName
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    font.bold: true
                    color: Theme.onSurface
                }
                Label {
                    objectName: "aboutVersion"
                    Layout.alignment: Qt.AlignHCenter
                    text: about.versionText
                    textFormat: Text.PlainText
                    color: Theme.onSurfaceVariant
                }
            }

            InfoCard {
                Layout.fillWidth: true
                Label {
                    objectName: "aboutDescription"
                    Layout.fillWidth: true
                    text: "This app is designed to help students prepare and test their preparedness for various exams. It provides a platform for students to practice with past questions, track their performance, and get ready for their exams."
                    wrapMode: Text.Wrap
                    lineHeight: 1.35
                    color: Theme.onSurface
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.outlineVariant
            }

            InfoCard {
                objectName: "aboutContactCard"
                Layout.fillWidth: true
                heading: "Contact Information"
                InfoRow {
                    objectName: "aboutName"
                    iconName: "badge"
                    label: "Name"
                    value: CustomParam.appName
                }
                InfoRow {
                    objectName: "aboutPhone"
                    iconName: "phone"
                    label: "Phone"
                    value: CustomParam.customerCarePhone
                    onActivated: UrlLauncher.launchUrl("tel:" + value)
                }
                InfoRow {
                    objectName: "aboutEmail"
                    iconName: "email"
                    label: "Email"
                    value: CustomParam.appEmail
                    onActivated: UrlLauncher.launchUrl("mailto:" + value)
                }
                InfoRow {
                    objectName: "aboutWebsite"
                    iconName: "language"
                    label: "Website"
                    value: CustomParam.appUrl
                    onActivated: UrlLauncher.launchUrl(value)
                }
                InfoRow {
                    objectName: "aboutLocale"
                    iconName: "public"
                    label: "Locale"
                    value: about.localeCountry
                }
            }

            InfoCard {
                objectName: "aboutActionsCard"
                Layout.fillWidth: true
                heading: "Actions"
                InfoRow {
                    objectName: "aboutRate"
                    iconName: "star"
                    label: "Rate this app"
                    onActivated: UrlLauncher.launchUrl(CustomParam.appUrl)
                }
                InfoRow {
                    objectName: "aboutPrivacy"
                    iconName: "security"
                    label: "Privacy Policy"
                    onActivated: UrlLauncher.launchUrl(CustomParam.appUrl)
                }
                InfoRow {
                    objectName: "aboutTerms"
                    iconName: "description"
                    label: "Terms of Service"
                    onActivated: UrlLauncher.launchUrl(CustomParam.appUrl)
                }
                InfoRow {
                    objectName: "aboutClearCache"
                    iconName: "delete_sweep"
                    label: "Clear Cache"
                    destructive: true
                    onActivated: about.clearCache()
                }
            }

            Loader {
                objectName: "updateCheckerLoader"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 8
                sourceComponent: UpdateCheckerButton {}
            }
        }
    }
}
