pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Prepare

// The range selectors of a topic-practice page, one card per chosen topic; the spinner while the
// topics' questions load, and the error with "Try again" when they could not be read.
ColumnLayout {
    id: selectors
    property TopicPracticePageController controller
    spacing: 12

    Loading {
        objectName: "selectorsLoading"
        visible: selectors.controller && selectors.controller.loading
        Layout.fillWidth: true
        Layout.preferredHeight: 150
        boxHeight: 150
        text: "Loading..."
    }
    AsyncStateMessage {
        objectName: "selectorsError"
        visible: selectors.controller && !selectors.controller.loading && selectors.controller.errorText.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: 260
        compact: true
        type: AsyncStateMessage.Type.Error
        title: "Unable to load questions"
        message: selectors.controller ? selectors.controller.errorText : ""
        actionLabel: "Try again"
        action: function() { selectors.controller.retry() }
    }
    Repeater {
        model: selectors.controller && !selectors.controller.loading ? selectors.controller.selectors : []
        delegate: TopicQuestionRangeSelector {
            required property var modelData
            required property int index
            objectName: "topicSelector_" + index
            Layout.fillWidth: true
            selector: modelData
        }
    }
}
