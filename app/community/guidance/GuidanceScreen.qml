import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Community

// The frame of every guidance page: the logo, the heading in bold, the page's own body and the
// continue button (busy and deaf to taps while the guidance state is loading), in a column at most
// 760 wide that scrolls by dragging. A 5-pixel progress bar across the top shows the step
// (1 / stepCount; full for one step) unless showProgress is false.
PlatformLayout {
    id: screen

    property string routeName
    property string pageName

    // The guidance state whose loading flag the continue button follows (may be null or gone).
    property GuidanceState loadingState: null
    property string heading
    property string continueLabel: "Continue"
    property bool hideContinue: false
    // Only an explicit false hides the bar.
    property var showProgress: undefined
    property int stepCount: 1
    // The continue button was tapped (never while busy).
    signal continueRequested()
    // The page's own views, between the heading and the continue button.
    default property alias content: bodyColumn.data

    readonly property bool busy: loadingState !== null && loadingState.loading

    maxWidth: 760

    // The frame's own views go into the page frame's body; the page's views (the default
    // property) into the column between the heading and the button.
    body: [
        ProgressBar {
            id: progress
            objectName: "guidanceProgress"
            visible: screen.showProgress !== false
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: 5
            from: 0
            to: 1
            value: GuidanceTexts.progressValue(screen.stepCount)
            Accessible.name: "Guidance progress"
            background: Rectangle {
                implicitHeight: 5
                radius: 2
                color: Theme.outlineVariant
            }
            contentItem: Item {
                implicitHeight: 5
                Rectangle {
                    width: progress.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: Theme.primary500
                }
            }
        },

        Flickable {
            id: scroller
            objectName: "guidanceScroller"
            anchors.top: progress.visible ? progress.bottom : parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: column.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: scroller.width
                spacing: 16

                Item {
                    visible: !screen.hideContinue
                    implicitHeight: 4
                }
                AppLogo {
                    objectName: "guidanceLogo"
                    Layout.alignment: Qt.AlignHCenter
                    size: 52
                }
                Label {
                    objectName: "guidanceHeading"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: screen.heading
                    font.bold: true
                    font.pixelSize: 20
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.onSurface
                }
                ColumnLayout {
                    id: bodyColumn
                    objectName: "guidanceBody"
                    Layout.fillWidth: true
                    // A layout none of whose items fills the width would stay as narrow as they
                    // are and stand at the left: a lone centred icon would not be centred.
                    Layout.preferredWidth: column.width
                    spacing: 12
                }
                BrandElevatedButton {
                    objectName: "guidanceContinue"
                    visible: !screen.hideContinue
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    fixedSize: Qt.size(0, 48)
                    label: screen.continueLabel
                    isLoading: screen.busy
                    onClicked: {
                        if (!screen.busy)
                            screen.continueRequested()
                    }
                }
            }
        }
    ]
}
