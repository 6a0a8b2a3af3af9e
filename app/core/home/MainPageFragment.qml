import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The Home tab's content: welcome, ways to practise and study, the toolkit, the learner's subjects
// and where to get help.
Item {
    id: fragment
    objectName: "mainPageFragment"
    // The home shell's dashboard controller.
    property HomeDashboardController controller: null

    Label {
        anchors.centerIn: parent
        text: "Home"
    }
}
