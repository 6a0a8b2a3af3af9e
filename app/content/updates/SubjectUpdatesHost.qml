import QtQuick
import BrightPath.Content

// Shows the "Subject Updates Available" dialog whenever an update check offers subjects. Placed
// once over the application's pages.
Item {
    id: host
    objectName: "subjectUpdatesHost"
    anchors.fill: parent

    Connections {
        target: UpdateOfferService
        function onOfferReady() {
            dialog.courseCodes = UpdateOfferService.courseCodes();
            dialog.open();
        }
    }

    SubjectUpdatesDialog {
        id: dialog
    }
}
