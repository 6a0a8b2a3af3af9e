import QtQuick
import BrightPath.Core

// The free video lessons card: opens the edition's YouTube channel.
PromotionCard {
    id: card
    objectName: "youtubeLinkCard"

    property string link

    accent: Theme.dark ? "#FF8A80" : "#C62828"
    badge: "FREE VIDEO LESSONS"
    title: "Watch tutorial videos"
    text: "Learn difficult topics with clear, practical video explanations at no cost."
    linkText: "Open our YouTube channel"
    accessibleName: "Watch free tutorial videos on YouTube"
    picture: Component {
        Image {
            source: Assets.assetUrl("assets/images/youtube_button_image.png")
            height: 42
            width: 42 * (sourceSize.height > 0 ? sourceSize.width / sourceSize.height : 1.4)
            fillMode: Image.PreserveAspectFit
        }
    }
    onTapped: UrlLauncher.launchUrl(card.link)
}
