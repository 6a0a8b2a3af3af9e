import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The readiness invitation offered after an exam: a picture, a heading, a line of text and
// "Proceed >>>" (closes with true). Opened by ScorePredictionDialog::generalPop.
Dialog {
    id: dialog
    objectName: "scorePredictionDialog"

    property int dialogId: -1

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 400
    padding: 24
    exit: Transition {}
    background: Rectangle {
        radius: 20
        color: Theme.dark ? "#121212" : "white"
    }

    Column {
        width: parent.width
        spacing: 16

        Image {
            objectName: "readinessPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            source: Assets.assetUrl("assets/icons/readiness.svg")
            sourceSize.width: 200
            width: 200
            fillMode: Image.PreserveAspectFit
        }
        Label {
            objectName: "invitationHeading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Know how ready you are!"
            font.pointSize: 24
            font.weight: Font.ExtraBold
            color: Theme.onSurface
        }
        Label {
            objectName: "invitationText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 250
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Proceed to know how ready you are to sit for your upcoming examination."
            font.pointSize: 14
            color: Theme.onSurface
        }
        Button {
            objectName: "proceedButton"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: "Proceed >>>"
            font.pointSize: 12
            Accessible.name: "Proceed"
            contentItem: Label {
                text: "Proceed >>>"
                font.pointSize: 12
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
            onClicked: DialogService.close(dialog.dialogId, true)
        }
    }
}
