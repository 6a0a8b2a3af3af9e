import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// One institution that offers the department: its name and cut-off mark, its address, state and
// e-mail when known, and the button to its website ("Website unavailable" when it has none).
// An offering without its institution shows nothing.
Rectangle {
    id: card

    // A TertiaryInstitutionDepartment map (with tertiary_institution).
    property var offering: ({})
    readonly property var institution: offering && offering.tertiary_institution ? offering.tertiary_institution : null
    readonly property bool hasCutOff: !!offering && offering.cut_off_mark !== undefined && offering.cut_off_mark !== null
    readonly property string website: institution && institution.website ? institution.website : ""

    visible: institution !== null
    implicitHeight: visible ? column.implicitHeight + 32 : 0
    radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
    color: Theme.cardColor
    border.width: 1
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 44
                implicitHeight: 44
                radius: 10
                color: Theme.primaryContainer
                MaterialIcon {
                    anchors.centerIn: parent
                    name: "account_balance"
                    color: Theme.primary500
                }
            }
            Label {
                objectName: "institutionName"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.institution && card.institution.name ? card.institution.name : ""
                font.bold: true
                font.pixelSize: 16
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }
            Rectangle {
                objectName: "cutOffChip"
                visible: card.hasCutOff
                Layout.alignment: Qt.AlignTop
                implicitWidth: cutOff.implicitWidth + 20
                implicitHeight: 28
                radius: 14
                color: Theme.dark ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.25) : Theme.primary50
                Label {
                    id: cutOff
                    objectName: "cutOffText"
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: "Cut-off " + (card.hasCutOff ? card.offering.cut_off_mark : "")
                    font.pixelSize: 13
                    font.bold: true
                    color: Theme.onSurface
                }
            }
        }

        InfoRow {
            objectName: "institutionAddress"
            glyph: "location_on"
            value: card.institution && card.institution.address ? card.institution.address : ""
        }
        InfoRow {
            objectName: "institutionState"
            glyph: "map"
            value: card.institution && card.institution.state ? GuidanceTexts.stateLine(card.institution.state) : ""
        }
        InfoRow {
            objectName: "institutionEmail"
            glyph: "email"
            value: card.institution && card.institution.email ? card.institution.email : ""
        }

        Button {
            id: visit
            objectName: "institutionWebsite"
            Layout.alignment: Qt.AlignRight
            flat: true
            leftPadding: 14
            rightPadding: 14
            text: GuidanceTexts.websiteLabel(card.website)
            Accessible.name: text
            ButtonFocusRing { button: visit; radius: 12 }
            background: Rectangle {
                implicitHeight: 40
                radius: 10
                color: visit.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.08) : "transparent"
                border.width: 1
                border.color: Theme.primary500
            }
            contentItem: Row {
                spacing: 8
                MaterialIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "open_in_new"
                    size: 18
                    color: Theme.primary500
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: visit.text
                    color: Theme.primary500
                    font.bold: true
                }
            }
            onClicked: GuidanceTexts.visitWebsite(card.website)
        }
    }

    component InfoRow: RowLayout {
        id: row
        property string glyph
        property string value
        Layout.fillWidth: true
        visible: value.length > 0
        spacing: 10
        MaterialIcon {
            Layout.alignment: Qt.AlignTop
            name: row.glyph
            size: 20
            color: Theme.onSurfaceVariant
        }
        Label {
            objectName: row.objectName + "Text"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: row.value
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
    }
}
