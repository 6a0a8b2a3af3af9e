import QtQuick
import BrightPath.Core
import BrightPath.Shell

// The live mock challenge card of the active package: opens the list of challenge events.
PromotionCard {
    objectName: "utmeChallengeButton"

    property string packageName

    badge: "LIVE MOCK EXPERIENCE"
    title: packageName + " Mock Challenge"
    text: "Compete with other students, practise under exam conditions, and see where you stand."
    linkText: "View available challenges"
    picture: Component {
        AppLogo {
            size: 42
        }
    }
    onTapped: Router.push("list-challenge-events")
}
