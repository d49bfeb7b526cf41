import QtQuick
import QtQuick.Templates as T
import Murmel

// A Material 3 basic dialog: modal, centred, corner 28 on the high surface
// container, the title in the small headline style. A tap outside or Escape
// closes it. Put the actions in `footer` (see DialogActions).
//
//   MaterialDialog { title: Texts.aboutTitle; footer: DialogActions { TextButton { ... } } }
T.Dialog {
    id: control

    parent: T.Overlay.overlay
    // Centred at whole pixels: everything in a dialog at half a pixel has
    // its one-pixel lines blurred by OpenGL and lost by the software
    // renderer.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    modal: true
    // Takes the keyboard while open: Tab goes through its controls alone.
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 24
    topPadding: title !== "" ? 16 : 24
    bottomPadding: 8
    width: Math.ceil(Math.min(560, Math.max(280, implicitWidth), parent ? parent.width - 48 : 560))
    height: Math.ceil(Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight))
    font: Theme.bodyMedium

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))

    // Popups live outside the window's item tree, so the items they own
    // mirror themselves; a replaced contentItem does the same.
    contentItem: Item {
        LayoutMirroring.enabled: Texts.rightToLeft
        LayoutMirroring.childrenInherit: true
    }

    background: Rectangle {
        radius: Theme.shapeExtraLarge
        color: Theme.surfaceContainerHigh
    }

    header: Text {
        visible: control.title !== ""
        text: control.title
        font: Theme.headlineSmall
        color: Theme.contentOnSurface
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: Texts.rightToLeft
        padding: 24
        bottomPadding: 0
    }

    // The view that scrolls the contents, if they scroll: it shows a scroll
    // indicator whenever the contents are taller than it.
    property Flickable scrollView: null
    readonly property Item _scrollIndicator: ContentScrollIndicator { view: control.scrollView }
    // The arrows, Page Up and Down, Home and End scroll it, unless the
    // focused control takes them.
    readonly property QtObject _keyScroll: DialogKeyScroll { popup: control; view: control.scrollView }

    // Closed from the keyboard, it gives the focus back with the ring shown.
    readonly property QtObject _focusReturn: PopupFocusReturn { popup: control }

    T.Overlay.modal: Rectangle { color: Theme.alpha(Theme.scrim, 0.32) }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.shortDuration } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.shortDuration } }
}
