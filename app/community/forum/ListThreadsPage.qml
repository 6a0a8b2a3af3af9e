import QtQuick
import BrightPath.Core
import BrightPath.Community

// "/forum-list-threads": the forum as a page of its own.
PlatformLayout {
    id: page
    objectName: "listThreadsPage"

    property string routeName
    property string pageName

    title: "Discussion Forum"
    subtitle: "Ask questions and learn with other students"
    maxWidth: 900

    ForumThreadList {
        anchors.fill: parent
    }
}
