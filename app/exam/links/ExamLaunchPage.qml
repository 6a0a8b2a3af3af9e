import QtQuick
import BrightPath.Core
import BrightPath.Exam

// "Open Exam": pushed by an exam link ("/exam-deep-link") with the exam's reference. Fetches the
// exam's configuration and replaces itself with the preparation page; a failure shows its state
// with "Try again".
PlatformLayout {
    id: page
    objectName: "examLaunchPage"
    property string routeName
    property string pageName
    property var routeArgument
    property string reference: routeArgument ? routeArgument : ""
    readonly property alias controller: launch

    title: "Open Exam"
    subtitle: "Preparing your website exam in the app"
    showBackButton: true
    maxWidth: 620

    ExamLaunchController {
        id: launch
        objectName: "examLaunchController"
        reference: page.reference
        page: page
    }

    AsyncStateMessage {
        objectName: "examLaunchState"
        anchors.fill: parent
        type: launch.loading ? AsyncStateMessage.Type.Loading
            : (launch.networkFailure ? AsyncStateMessage.Type.Offline : AsyncStateMessage.Type.Error)
        title: launch.loading ? "Preparing your exam" : "Exam could not be opened"
        message: launch.loading ? "" : launch.errorText
        actionLabel: launch.loading ? "" : "Try again"
        action: function () { launch.retry() }
    }
}
