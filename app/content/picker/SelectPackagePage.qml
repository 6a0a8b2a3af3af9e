import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// The package picker: the stored packages at once, then the content server's catalogue; the
// active package's card is marked current. Route "/select-package-page".
PageLayout {
    id: page
    objectName: "selectPackagePage"
    readonly property alias controller: picker

    title: "Choose an Exam Package"
    subtitle: "Select what you are preparing for"
    maxWidth: 1180

    SelectPackageController {
        id: picker
        objectName: "selectPackageController"
    }

    // The three views (loading before the first list is known, the empty catalogue, the list)
    // cross-fade (240 ms; at once under reduced motion).
    component FadingView: Item {
        property bool shown: false
        anchors.fill: parent
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 240 } }
    }

    FadingView {
        objectName: "packageLoadingState"
        shown: picker.loading && !picker.packages.loaded
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 12
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Finding your exam packages"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Saved packages will appear first, even when you are offline."
                color: Theme.onSurfaceVariant
            }
        }
    }

    FadingView {
        objectName: "packageEmptyState"
        shown: picker.packages.loaded && picker.packages.count === 0
        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 420)
            spacing: 12
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "cloud_off"
                size: 48
                color: Theme.primary500
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "No packages available yet"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Connect to the internet and try again. Your saved content is safe."
                color: Theme.onSurfaceVariant
            }
            BrandElevatedButton {
                objectName: "packageTryAgain"
                Layout.alignment: Qt.AlignHCenter
                label: picker.loading ? "Checking..." : "Try again"
                iconName: "refresh"
                isLoading: picker.loading
                onClicked: picker.retry()
            }
        }
    }

    FadingView {
        objectName: "packageSelectionContent"
        shown: picker.packages.count > 0

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: content.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                width: scroller.width
                spacing: 16

                // The welcome band: icon beside the texts, or above them below 520.
                Rectangle {
                    id: band
                    objectName: "packageWelcomeBand"
                    Layout.fillWidth: true
                    implicitHeight: bandLayout.implicitHeight + 40
                    radius: 16
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Theme.primary700 }
                        GradientStop { position: 1; color: Theme.primary500 }
                    }
                    readonly property bool stacked: width < 520

                    GridLayout {
                        id: bandLayout
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: 20
                        columns: band.stacked ? 1 : 2
                        columnSpacing: 16
                        rowSpacing: 12
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            width: 52
                            height: 52
                            radius: 14
                            color: Qt.rgba(1, 1, 1, 0.18)
                            MaterialIcon {
                                anchors.centerIn: parent
                                name: "school"
                                size: 30
                                color: "white"
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: "What are you preparing for?"
                                font.pixelSize: 22
                                font.weight: Font.Bold
                                color: "white"
                            }
                            Label {
                                Layout.fillWidth: true
                                wrapMode: Text.Wrap
                                text: "Choose a package to set up its subjects and study resources. You can switch later."
                                color: Qt.rgba(1, 1, 1, 0.9)
                            }
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        objectName: "packageCountText"
                        Layout.fillWidth: true
                        text: picker.countText
                        textFormat: Text.PlainText
                        font.weight: Font.DemiBold
                        color: Theme.onSurface
                    }
                    Item {
                        implicitWidth: Math.max(updating.implicitWidth, ready.implicitWidth)
                        implicitHeight: Math.max(updating.implicitHeight, ready.implicitHeight)
                        RowLayout {
                            id: updating
                            objectName: "packageUpdating"
                            anchors.right: parent.right
                            spacing: 6
                            opacity: picker.loading ? 1 : 0
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 160 } }
                            BusyIndicator {
                                running: parent.visible
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                padding: 0
                            }
                            Label { text: "Updating"; color: Theme.onSurfaceVariant }
                        }
                        RowLayout {
                            id: ready
                            objectName: "packageReadyToChoose"
                            anchors.right: parent.right
                            spacing: 6
                            opacity: picker.loading ? 0 : 1
                            visible: opacity > 0
                            Behavior on opacity { NumberAnimation { duration: Theme.reducedMotion ? 0 : 160 } }
                            MaterialIcon { name: "check_circle"; size: 20; color: Theme.primary500 }
                            Label { text: "Ready to choose"; color: Theme.onSurfaceVariant }
                        }
                    }
                }

                ShowPackages {
                    Layout.fillWidth: true
                    controller: picker
                }
            }
        }
    }
}
