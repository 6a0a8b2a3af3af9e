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

    component PageTab: TabButton {
        id: tab
        width: implicitWidth
        ButtonFocusRing { button: tab; inside: true; radius: 0 }
        contentItem: Label {
            text: tab.text
            textFormat: Text.PlainText
            font.bold: tab.checked
            // The chosen tab is marked by its weight and the bar under it; its text keeps the
            // page's ink, which reads in both themes (the brand colour does not on every edition).
            color: tab.checked ? Theme.onSurface : Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            color: tab.hovered ? Qt.rgba(Theme.primary500.r, Theme.primary500.g, Theme.primary500.b, 0.06) : "transparent"
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 3
                visible: tab.checked
                color: Theme.primary500
            }
        }
    }

    TabBar {
        id: tabs
        objectName: "contactTabs"
        background: Rectangle {
            color: Theme.surface
        }
        PageTab {
            objectName: "contactTab"
            text: "Contact Us"
        }
        PageTab {
            objectName: "faqTab"
            text: "FAQ"
        }
    }

    StackLayout {
        objectName: "contactTabViews"
        anchors.fill: parent
        currentIndex: tabs.currentIndex
        ContactUsList {}
        FaqList {}
    }
}
