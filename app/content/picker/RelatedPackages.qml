import QtQuick
import BrightPath.Content

// Package cards for a list that the caller holds (the home page's related packages): a tap works
// as on the picker.
ShowPackages {
    id: related
    objectName: "relatedPackages"
    // Package values, and the active package's id (or nothing).
    property var packages: []
    property var activePackageId: null

    controller: SelectPackageController {
        autoLoad: false
    }

    function refresh() { controller.showPackageValues(packages, activePackageId) }
    onPackagesChanged: refresh()
    onActivePackageIdChanged: refresh()
    Component.onCompleted: refresh()
}
