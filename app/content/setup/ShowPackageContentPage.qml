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
        onAccepted: page.loader.answerFile(selectedFile)
        onRejected: page.loader.answerFile("")
        onVisibleChanged: if (visible) page.markCurrentFileRow(page.Window.window ? page.Window.window.contentItem : null)
    }
    // Qt's own file dialog tints its current row with the accent at 8 %, which all but hides it
    // (in the dark theme above all): its list gets a highlight of the theme's own behind the rows.
    Component {
        id: currentFileRow
        Rectangle {
            objectName: "currentFileRow"
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.dark ? 0.32 : 0.2)
        }
    }
    function markCurrentFileRow(item: Item): bool {
        if (!item)
            return false
        if (item.objectName === "fileDialogListView") {
            (item as ListView).highlight = currentFileRow
            return true
        }
        for (let i = 0; i < item.children.length; ++i) {
            if (page.markCurrentFileRow(item.children[i]))
                return true
        }
        return false
    }
    Connections {
        target: page.loader
        function onFileRequested() { page.loader.openFileDialog(zipPicker) }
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
