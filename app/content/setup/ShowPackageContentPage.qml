pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Content

// The set-up page of one package: its exam contents with one tile per subject, downloads one by
// one or all at once, the import of a subject zip, and "Continue" with the package made active.
// Opened with setupArgs (the package and its setting).
PageLayout {
    id: page
    objectName: "showPackageContentPage"
    property var routeArgument
    property var setupArgs: routeArgument
    readonly property alias controller: setup
    readonly property CoursesDownloadController downloads: setup.downloadController
    readonly property ContentLoaderController loader: setup.contentLoaderController
    readonly property bool preparing: page.downloads === null || page.downloads.isPreparing

    title: setup.displayName
    subtitle: "Choose subjects for offline study"
    maxWidth: 1180

    PackageSetupController {
        id: setup
        objectName: "packageSetupController"
        args: page.setupArgs
    }

    // The import asks for one zip file.
    FileDialog {
        id: zipPicker
        objectName: "zipFileDialog"
        title: "Choose a subject zip file"
        nameFilters: ["Zip files (*.zip)"]
        fileMode: FileDialog.OpenFile
        // The page's window, also when the page was made before it was placed in one.
        parentWindow: page.Window.window
        onVisibleChanged: page.themeWindowPalette(visible)
        onAccepted: page.loader.answerFile(selectedFile)
        onRejected: page.loader.answerFile("")
    }
    Connections {
        target: page.loader
        function onFileRequested() { page.loader.openFileDialog(zipPicker) }
    }
    // Qt's own file dialog draws with the palette of the window it opens in, not with the theme:
    // while it is open that palette carries the theme's colours (its path bar, its rows, its
    // selected row's text on the selection's tint), and is given back when it closes.
    property var paletteBeforePicker: null
    function themeWindowPalette(open) {
        const window = page.Window.window
        if (!window)
            return
        if (open && !page.paletteBeforePicker) {
            const colours = {
                window: Theme.background, windowText: Theme.onSurface, base: Theme.background,
                alternateBase: Theme.cardColor, text: Theme.onSurface, button: Theme.cardColor,
                buttonText: Theme.onSurface, light: Theme.background, midlight: Theme.cardColor,
                mid: Theme.cardBorder, dark: Theme.cardBorder, highlight: Theme.primary,
                highlightedText: Theme.onSurface, placeholderText: Theme.onSurfaceVariant
            }
            const before = {}
            for (const role in colours) {
                before[role] = window.palette[role]
                window.palette[role] = colours[role]
            }
            page.paletteBeforePicker = before
        } else if (!open && page.paletteBeforePicker) {
            for (const role in page.paletteBeforePicker)
                window.palette[role] = page.paletteBeforePicker[role]
            page.paletteBeforePicker = null
        }
    }

    function showHelp() {
        DialogService.open("qrc:/BrightPath/Content/setup/OfflineContentHelpDialog.qml", {
            bulkUrl: setup.bulkDownloadUrl,
            continueAction: function() { setup.copyBulkDownloadUrl() },
            cancelAction: function() { setup.openBulkDownloadUrl() }
        })
    }

    // While the subjects' states are recomputed.
    ColumnLayout {
        objectName: "preparingContentState"
        visible: page.preparing
        anchors.centerIn: parent
        spacing: 12
        Accessible.role: Accessible.StaticText
        Accessible.name: "Preparing available subjects"
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
        }
        Label {
            text: "Preparing available subjects..."
            color: Theme.onSurface
        }
    }

    Item {
        objectName: "packageContentBody"
        anchors.fill: parent
        visible: !page.preparing

        Flickable {
            id: scroller
            objectName: "packageContentList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: list.implicitHeight + 96
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: list
                width: scroller.width
                spacing: 20

                PackageSetupHeader {
                    Layout.fillWidth: true
                    controller: setup
                }
                Repeater {
                    objectName: "examContentCards"
                    model: setup.examContents
                    delegate: ExamContentCard {
                        Layout.fillWidth: true
                        controller: setup
                        onHelpRequested: page.showHelp()
                    }
                }
                Rectangle {
                    objectName: "emptyContentState"
                    visible: setup.examContents.count === 0
                    Layout.fillWidth: true
                    implicitHeight: emptyColumn.implicitHeight + 40
                    radius: 16
                    color: Theme.cardColor
                    border.color: Theme.outlineVariant
                    ColumnLayout {
                        id: emptyColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.margins: 20
                        spacing: 6
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: "No downloadable subjects available"
                            font.pixelSize: 16
                            font.weight: Font.Bold
                            color: Theme.onSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: "Return to the package list and choose another package."
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }

        ContentProcessingOverlay {
            anchors.fill: parent
            loader: page.loader
        }
    }

    // The floating button, above the import overlay: "Continue", or "Preparing..." while a
    // download or an extraction runs.
    BrandElevatedButton {
        objectName: "setupContinueButton"
        readonly property bool busy: page.downloads !== null && (page.downloads.isDownloading || page.downloads.isUnzipping)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        label: busy ? "Preparing..." : "Continue"
        iconName: "arrow_forward"
        isLoading: busy
        backgroundColor: Qt.darker(Theme.accent500, 1.25)
        implicitHeight: 52
        Accessible.name: busy ? "Preparing subjects" : "Continue with downloaded subjects"
        onClicked: setup.continuePressed()
    }
}
