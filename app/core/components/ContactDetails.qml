import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// The support card: phone (call, SMS or WhatsApp) and e-mail of the edition or tutorial centre.
Pane {
    id: card

    property string title

    padding: 16
    background: Rectangle {
        radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
        color: Theme.cardColor
        border.color: Theme.cardBorder
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
        Label {
            objectName: "contactTitle"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: card.title
            font.bold: true
            wrapMode: Text.Wrap
            color: Theme.onSurface
            bottomPadding: 8
        }
        ContactAction {
            objectName: "contactPhone"
            Layout.fillWidth: true
            iconName: "phone"
            label: "Call, SMS or WhatsApp"
            value: CustomParam.customerCarePhone
            onTapped: UrlLauncher.makePhoneCall(value)
        }
        Item {
            Layout.fillWidth: true
            implicitHeight: 16
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Theme.outlineVariant
            }
        }
        ContactAction {
            objectName: "contactEmail"
            Layout.fillWidth: true
            iconName: "email"
            label: "Email support"
            value: CustomParam.appEmail
            onTapped: UrlLauncher.launchEmailMessage(value)
        }
    }
}
