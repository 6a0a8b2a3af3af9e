import QtQuick
import BrightPath.Core
import BrightPath.Shell

// The learning toolkit: one card per feature, two columns from a window width of 600, else one,
// packed as a staggered grid. A change of the grid's size is animated (at once under reduced
// motion).
Item {
    id: features
    objectName: "additionalFeatures"

    // The app-wide state and the edition (App.appState and this build's edition when left empty).
    property alias appState: featureModel.appState
    property alias partner: featureModel.partner
    readonly property alias model: featureModel
    readonly property real windowWidth: WindowWidth.value > 0 ? WindowWidth.value : width
    readonly property int columns: Responsive.prop(windowWidth).isMobile ? 1 : 2
    // Counts the rebuilds of the list, so that every card reads its entry again.
    property int revision: 0

    AdditionalFeaturesModel {
        id: featureModel
    }

    implicitHeight: grid.contentHeight
    clip: true
    Behavior on implicitHeight {
        NumberAnimation {
            objectName: "featureResize"
            duration: Theme.reducedMotion ? 0 : 220
            easing.type: Easing.OutCubic
        }
    }

    PlatformGrid {
        id: grid
        objectName: "featureGrid"
        width: features.width
        height: contentHeight
        interactive: false
        columns: features.columns
        spacing: 12
        itemCount: featureModel.count
        Connections {
            target: featureModel
            function onModelReset() {
                features.revision++
                grid.relayoutLater()
            }
        }
        onItemAdded: (index, item) => {
            item.feature = Qt.binding(() => features.revision >= 0 ? featureModel.get(index) : ({}))
            item.tapped.connect(() => featureModel.activate(index))
        }
        delegate: FeatureItem {
            property var feature: ({})
            objectName: "feature_" + (feature.key || "")
            title: feature.title || ""
            description: feature.description || ""
            iconName: feature.icon || ""
            accent: feature.accent || Theme.primary500
            actionLabel: feature.actionLabel || ""
        }
    }
}
