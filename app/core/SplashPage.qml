import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The first screen of the application.
Page {
    id: page
    objectName: "splashPage"

    Material.theme: Material.Light
    Material.primary: "#0596E6"
    Material.accent: "#FF9B28"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            objectName: "appTitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Brightpath"
            font.pixelSize: 48
            font.weight: Font.DemiBold
            color: page.Material.primary
        }
        Label {
            objectName: "appSubtitle"
            Layout.alignment: Qt.AlignHCenter
            text: "Exam practice, offline"
            font.pixelSize: 18
            color: page.Material.secondaryTextColor
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 24
            running: true
        }
    }
}
