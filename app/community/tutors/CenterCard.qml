import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// One tutorial centre: its logo (the school icon when it has none or it cannot be loaded) with
// the phone and e-mail buttons beside it, the name, the address and the web site.
Rectangle {
    id: card

    required property int index
    required property string name
    required property string logoUrl
    required property string phone
    required property string email
    required property string address
    required property string website

    objectName: "centerCard_" + index
    implicitHeight: column.implicitHeight + 32
    radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 70
                implicitHeight: 70
                FittedImage {
                    id: logo
                    objectName: "centerLogo"
                    anchors.fill: parent
                    picture: card.logoUrl
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    visible: status === Image.Ready
                }
                MaterialIcon {
                    objectName: "centerSchoolIcon"
                    anchors.centerIn: parent
                    visible: logo.status !== Image.Ready
                    name: "school"
                    size: 56
                    color: Theme.primary500
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                ContactButton {
                    objectName: "centerPhone"
                    visible: card.phone.length > 0
                    glyph: "phone"
                    text: card.phone
                    onClicked: UrlLauncher.launchWhatsapp(card.phone)
                }
                ContactButton {
                    objectName: "centerEmail"
                    visible: card.email.length > 0
                    glyph: "email"
                    text: card.email
                    onClicked: UrlLauncher.launchEmailMessage(card.email)
                }
            }
        }
        Label {
            objectName: "centerName"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.name
            font.bold: true
            font.pixelSize: 16
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        Label {
            objectName: "centerAddress"
            Layout.fillWidth: true
            visible: card.address.length > 0
            textFormat: Text.PlainText
            text: card.address
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        ContactButton {
            objectName: "centerWebsite"
            visible: card.website.length > 0
            glyph: "language"
            text: card.website
            onClicked: UrlLauncher.launchUrl(card.website)
        }
    }

    // A contact of the centre: a button the keys reach (Tab, then Space or Return), its keyboard
    // focus ringed.
    component ContactButton: ItemDelegate {
        id: contact
        property string glyph
        Layout.fillWidth: true
        implicitHeight: 48
        Accessible.name: text
        // A delegate takes no focus by itself: this one is a control the keys reach.
        focusPolicy: Qt.StrongFocus
        Keys.onReturnPressed: (event) => { if (!event.isAutoRepeat) contact.clicked() }
        Keys.onEnterPressed: (event) => { if (!event.isAutoRepeat) contact.clicked() }
        ButtonFocusRing {
            button: contact
            inside: true
        }
        contentItem: RowLayout {
            spacing: 8
            MaterialIcon {
                name: contact.glyph
                size: 20
                color: Theme.primary500
            }
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: contact.text
                elide: Text.ElideRight
                color: Theme.primary500
            }
        }
    }
}
