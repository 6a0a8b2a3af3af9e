import QtQuick
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Games

// The games hub ("/games"): the three learning games, each opening its first page.
GamePage {
    id: page
    objectName: "gamesScreen"

    title: "Games"
    subtitle: "Build useful exam skills through short, focused challenges"
    maxWidth: 960
    scroller: list

    GameScrollColumn {
        id: list
        anchors.fill: parent
        spacing: 16

        GameCard {
            objectName: "gameCard_wordChallenge"
            Layout.fillWidth: true
            title: "Word Challenge"
            description: "Discover a five-letter word in six attempts. Build vocabulary and sharpen your pattern-finding skills."
            iconName: "spellcheck"
            tags: ["Vocabulary", "Daily Puzzle", "Word Skills", "Practice"]
            highlights: ["Daily puzzle", "Self-paced"]
            mainColor: App.partner.primary600
            secondColor: "#168A55"
            onPlay: Router.push("/word-challenge")
        }
        GameCard {
            objectName: "gameCard_speedChallenge"
            Layout.fillWidth: true
            title: "Speed CBT Challenge"
            description: "Race against the clock, answer real CBT questions, and build speed without losing accuracy."
            iconName: "bolt"
            tags: ["Speed", "Accuracy", "Time Management", "Exam Readiness"]
            highlights: ["Timed", "CBT questions"]
            mainColor: App.partner.primary500
            secondColor: App.partner.accent500
            onPlay: Router.push("/speed-challenge-intro")
        }
        GameCard {
            objectName: "gameCard_mathsSprint"
            Layout.fillWidth: true
            title: "Maths Sprint"
            description: "Train your brain with quick calculations. Solve fast, build confidence, and improve your exam maths speed."
            iconName: "flash_on"
            tags: ["Mental Maths", "Speed", "Calculations", "Reasoning", "Exam Skills"]
            highlights: ["1\u20133 minutes", "Adjustable difficulty"]
            mainColor: App.partner.accent600
            secondColor: App.partner.primary500
            onPlay: Router.push("/maths-sprint-intro")
        }
    }
}
