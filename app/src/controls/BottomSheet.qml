import QtQuick
import QtQuick.Templates as T
import Murmel

// A Material 3 modal bottom sheet: slides up from the bottom edge, top
// corners 28 on the low surface container, a drag handle on top (unless the
// content draws its own), at most 640 wide. A downward swipe, a tap outside
// or Escape closes it. The sheet takes the height its content needs, up to
// the window's height less 56.
T.Drawer {
    id: control

    property bool showDragHandle: true

    parent: T.Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    // Takes the keyboard while open: Tab goes through its controls alone.
    focus: true
    width: parent ? parent.width : 0
    // Whole pixels, as every popup: shapes at fractions of a pixel are
    // drawn blurred by OpenGL and cut or lost by the software renderer.
    height: Math.ceil(Math.min(implicitHeight, parent ? parent.height - 56 : implicitHeight))
    topPadding: showDragHandle ? 36 : 8
    leftPadding: Math.max(0, Math.round((width - 640) / 2))
    rightPadding: leftPadding
    bottomPadding: 0
    dragMargin: 0

    implicitHeight: contentHeight + topPadding + bottomPadding

    // Children go here. Popups live outside the window's item tree, so the
    // sheet mirrors its content itself.
    contentItem: Item {
        LayoutMirroring.enabled: Texts.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    background: Item {
        Rectangle {
            x: control.leftPadding
            width: parent.width - 2 * control.leftPadding
            height: parent.height + Theme.shapeExtraLarge
            radius: Theme.shapeExtraLarge
            color: Theme.surfaceContainerLow
            Rectangle {
                visible: control.showDragHandle
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                width: 32
                height: 4
                radius: 2
                color: Theme.alpha(Theme.contentOnSurfaceVariant, 0.4)
            }
        }
    }

    // The view that scrolls the contents, if they scroll: it shows a scroll
    // indicator whenever the contents are taller than it.
    property Flickable scrollView: null
    readonly property Item _scrollIndicator: ContentScrollIndicator { view: control.scrollView }

    // Closed from the keyboard, it gives the focus back with the ring shown.
    readonly property QtObject _focusReturn: PopupFocusReturn { popup: control }

    T.Overlay.modal: Rectangle { color: Theme.alpha(Theme.scrim, 0.32) }

    // A drawer is placed by its position, which only these move: without
    // them it opens at position 0, below the window's bottom edge.
    enter: Transition { SmoothedAnimation { velocity: 5 } }
    exit: Transition { SmoothedAnimation { velocity: 5 } }
}
