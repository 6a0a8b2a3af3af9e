pragma ComponentBehavior: Bound
import QtQuick
import BrightPath.Content

// The package cards of a SelectPackageController in a grid (4 columns from 980, 3 from 650, 2
// from 400, else 1), 12 apart; nothing when the list is empty. A tap goes to the controller.
// The home page shows its related packages with a controller of its own (autoLoad off, the list
// handed over with showPackages).
Item {
    id: grid
    objectName: "showPackages"
    property SelectPackageController controller: null
    readonly property int columns: controller ? controller.columnsFor(width) : 1
    readonly property real spacing: 12
    readonly property real cellWidth: Math.max(0, (width - (columns - 1) * spacing) / columns)

    visible: controller !== null && controller.packages.count > 0
    implicitHeight: visible ? cells.height : 0

    Flow {
        id: cells
        width: grid.width
        spacing: grid.spacing

        Repeater {
            objectName: "packageCardRepeater"
            model: grid.controller ? grid.controller.packages : null
            delegate: PackageCard {
                id: packageCard
                width: grid.cellWidth
                onTapped: grid.controller.tap(packageCard.packageId)
            }
        }
    }
}
