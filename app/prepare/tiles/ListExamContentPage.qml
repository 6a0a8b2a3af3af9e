pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// "All Exam Contents": the Practice and Theory tiles of every exam content of the active package.
// Pushed by "Explore More Exams" with the package's exam contents in the learner's order.
PlatformLayout {
    id: page
    objectName: "listExamContentPage"
    property var routeArgument
    property var examContents: routeArgument ? routeArgument : []

    title: "All Exam Contents"
    subtitle: "Choose the exam library you want to study"
    maxWidth: 960

    ExamContentListController {
        id: listState
        objectName: "examContentListController"
    }

    Flickable {
        id: scroller
        objectName: "examContentScroller"
        anchors.fill: parent
        visible: page.examContents.length > 0
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 8
            Label {
                Layout.fillWidth: true
                text: "Available exam libraries"
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                objectName: "examContentCount"
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: page.examContents.length + " available"
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
            Flow {
                Layout.fillWidth: true
                spacing: 12
                Repeater {
                    model: listState.tiles
                    delegate: ItemSlab {
                        required property int index
                        required property var model
                        objectName: "tile_" + model.key
                        width: 220
                        title: model.title
                        icon: model.icon
                        color: model.tileColor
                        tint: model.tint
                        svg: model.svg
                        onTapped: listState.activate(index)
                    }
                }
            }
        }
    }

    AsyncStateMessage {
        objectName: "examContentEmpty"
        anchors.fill: parent
        visible: page.examContents.length === 0
        type: AsyncStateMessage.Type.Empty
        title: "No exam content available"
        message: "Download or activate an exam package to see it here."
    }
}
