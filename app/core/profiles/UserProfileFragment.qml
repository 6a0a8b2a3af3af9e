import QtQuick
import QtQuick.Controls
import BrightPath.Core

// The Profile tab's content: the learner's summary, details and subjects.
Item {
    id: fragment
    objectName: "userProfileFragment"
    // The app-wide state; App.provider when left empty.
    property AppGlobalProvider provider: null

    Label {
        anchors.centerIn: parent
        text: "Profile"
    }
}
