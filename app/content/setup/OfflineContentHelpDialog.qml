import QtQuick
import BrightPath.Core
import BrightPath.Content

// "How offline content works": where all subject zips can be downloaded at once, and how to load
// them with "Import file". "Copy Url" copies the link, "Download Now" opens it.
MessageDialog {
    id: dialog
    objectName: "offlineContentHelpDialog"
    property string bulkUrl

    title: "How offline content works"
    message: ""
    continueLabel: "Copy Url"
    cancelLabel: "Download Now"
    alwaysCancellable: true

    // The content is made by the message dialog's loader, in this file's context.
    content: Component {
        SelectableHtmlDisplay {
            objectName: "offlineContentHelpText"
            // qmllint disable unqualified
            html: "<p>You can download all the subjects at once here <a href=\"" + dialog.bulkUrl + "\">" + dialog.bulkUrl
                  + "</a> and load them in by using the <b>Import file</b> button.</p>"
                  + "<p>This is an easier way to install the subjects especially when setting up multiple devices.</p>"
        }
    }
}
