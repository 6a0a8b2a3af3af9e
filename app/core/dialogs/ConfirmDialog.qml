import QtQuick

// A message dialog that always offers its cancel button (cancelling without a cancel action only
// closes it).
MessageDialog {
    objectName: "confirmDialog"
    alwaysCancellable: true
}
