import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// "Get a Tutor": the three kinds of learning support, route "/select-tutor-type-page" (the home
// page's "Find a Tutor").
PlatformLayout {
    id: page
    objectName: "selectTutorTypePage"

    property string routeName
    property string pageName

    title: "Get a Tutor"
    subtitle: "Choose the kind of learning support you need"
    maxWidth: 760

    function openCenters(title: string) {
        Router.push("/tutorial-centers-page", title)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 12

            Repeater {
                model: [
                    { key: "personal", icon: "person_search", title: "Get a Personal Tutor",
                      description: "Find a dedicated tutor to help you with personalized learning and one-on-one sessions tailored to your needs." },
                    { key: "online", icon: "cast_for_education", title: "Join Online Classes",
                      description: "Participate in live online classes and interact with experienced teachers from anywhere." },
                    { key: "centres", icon: "school", title: "Get a Tutorial Center near you",
                      description: "Search for trusted tutorial centers in your area and connect with local educators." }
                ]
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    objectName: "tutorOption_" + modelData.key
                    Layout.fillWidth: true
                    padding: 16
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title
                    // A delegate takes no focus by itself: this one is a control the keys reach.
                    focusPolicy: Qt.StrongFocus
                    ButtonFocusRing { button: option; inside: true; radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12 }
                    background: Rectangle {
                        radius: Theme.cardRadius > 0 ? Theme.cardRadius : 12
                        color: option.hovered ? Theme.surfaceContainerLow : Theme.cardColor
                        border.width: 1
                        border.color: Theme.outlineVariant
                    }
                    contentItem: RowLayout {
                        spacing: 14
                        Rectangle {
                            implicitWidth: 48
                            implicitHeight: 48
                            radius: 24
                            color: Theme.primaryContainer
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: option.modelData.icon
                                color: Theme.primary500
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: option.modelData.title
                                font.bold: true
                                font.pixelSize: 16
                                wrapMode: Text.Wrap
                                color: Theme.onSurface
                            }
                            Label {
                                Layout.fillWidth: true
                                textFormat: Text.PlainText
                                text: option.modelData.description
                                wrapMode: Text.Wrap
                                color: Theme.onSurfaceVariant
                            }
                        }
                        MaterialIcon {
                            name: "arrow_forward_ios"
                            size: 18
                            color: Theme.onSurfaceVariant
                        }
                    }
                    onClicked: {
                        if (modelData.key === "personal")
                            TutorPages.openPersonalTutorForm()
                        else
                            page.openCenters(modelData.key === "online" ? "Online Classes" : "Tutorial Centers")
                    }
                }
            }
        }
    }
}
