pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import BrightPath.Content

// The package cards of a SelectPackageController in a grid (4 columns from 980, 3 from 650, 2
// from 400, else 1), 12 apart; nothing when the list is empty. A tap goes to the controller.
// The home page shows its related packages with a controller of its own (autoLoad off, the list
// handed over with showPackages).
GridLayout {
    id: grid
    objectName: "showPackages"
    property SelectPackageController controller: null

    visible: controller !== null && controller.packages.count > 0
    columns: controller ? controller.columnsFor(width) : 1
    columnSpacing: 12
    rowSpacing: 12

    Repeater {
        objectName: "packageCardRepeater"
        model: grid.controller ? grid.controller.packages : null
        delegate: PackageCard {
            id: packageCard
            Layout.fillWidth: true
            Layout.preferredWidth: (grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns
            Layout.alignment: Qt.AlignTop
            onTapped: grid.controller.tap(packageCard.packageId)
        }
    }
}
