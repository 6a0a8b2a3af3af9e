import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core

// "Contact Us": two tabs, the contact rows of the tutorial centre or edition and the questions and
// answers. The first tab shows first.
PlatformLayout {
    id: contactPage
    objectName: "contactUsPage"
    title: "Contact Us"
    subtitle: "Get help, reach our team, or find a quick answer"
    maxWidth: 760
    tabBar: tabs

    TabBar {
        id: tabs
        objectName: "contactTabs"
        TabButton {
            objectName: "contactTab"
            text: "Contact Us"
            width: implicitWidth
        }
        TabButton {
            objectName: "faqTab"
            text: "FAQ"
            width: implicitWidth
        }
    }

    StackLayout {
        objectName: "contactTabViews"
        anchors.fill: parent
        currentIndex: tabs.currentIndex
        ContactUsFragment {}
        FaqFragment {}
    }
}
