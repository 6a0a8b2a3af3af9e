import QtQuick
import QtQuick.Controls
import BrightPath.Core
import BrightPath.Content

// "/display-html-page": one HTML document that an HtmlPageFile describes (a study note, a
// literature summary): "Preparing content" while its loader works, then the content with the
// caller's footer under it, or "Content unavailable" when there is nothing to read.
PlatformLayout {
    id: page
    objectName: "displayHtmlPage"

    property string routeName
    property string pageName
    // The HtmlPageFile (a std::shared_ptr<HtmlPageFile>).
    property var routeArgument
    readonly property alias controller: pageState

    title: pageState.title
    subtitle: pageState.subtitle
    maxWidth: 760
    actions: pageState.actions.length > 0 ? actionsComponent : null

    DisplayHtmlPageController {
        id: pageState
        objectName: "displayHtmlPageController"
        pageFile: page.routeArgument
    }

    Component {
        id: actionsComponent
        Row {
            id: actionRow
            spacing: 4
            Component.onCompleted: {
                const actions = page.controller.actions
                for (let i = 0; i < actions.length; ++i)
                    (actions[i] as Component).createObject(actionRow)
            }
        }
    }

    AsyncStateMessage {
        objectName: "displayHtmlLoading"
        anchors.fill: parent
        visible: pageState.loading
        type: AsyncStateMessage.Type.Loading
        title: "Preparing content"
    }

    Flickable {
        id: scroller
        objectName: "displayHtmlContent"
        anchors.fill: parent
        visible: !pageState.loading && pageState.hasContent
        contentWidth: width
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        // In the frame's margin right of the content, so that the ends of the lines stay clear of it.
        ScrollBar.vertical: SideScrollBar {
            objectName: "displayHtmlScrollBar"
            scrolled: scroller
        }

        Column {
            id: column
            width: scroller.width

            HtmlDisplay {
                objectName: "displayHtmlBody"
                width: parent.width
                html: scroller.visible ? pageState.content : ""
                imageRule: pageState.imageRule
                flickable: scroller
            }
            Item {
                width: 1
                height: 10
                visible: footerLoader.active
            }
            Loader {
                id: footerLoader
                objectName: "displayHtmlFooter"
                width: parent.width
                active: scroller.visible && pageState.footer !== null
                sourceComponent: pageState.footer
            }
            Item {
                width: 1
                height: 10
                visible: footerLoader.active
            }
        }
    }

    // Nothing to read: the message, and the caller's footer still under it (a novel without a
    // summary keeps its chapter buttons).
    Column {
        anchors.fill: parent
        visible: !pageState.loading && !pageState.hasContent
        AsyncStateMessage {
            objectName: "displayHtmlEmpty"
            width: parent.width
            height: parent.height - (emptyFooterLoader.active ? emptyFooterLoader.height + 20 : 0)
            type: AsyncStateMessage.Type.Empty
            title: "Content unavailable"
            message: "There is no readable content available for this section."
        }
        Loader {
            id: emptyFooterLoader
            objectName: "displayHtmlEmptyFooter"
            width: parent.width
            active: parent.visible && pageState.footer !== null
            sourceComponent: pageState.footer
        }
    }
}
