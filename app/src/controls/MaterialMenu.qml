import QtQuick
import QtQuick.Templates as T
import Murmel

// A Material 3 menu: a list of MaterialMenuItem on the surface container,
// corner 4, at least 112 wide.
T.Menu {
    id: control

    // Whole pixels, as every popup: shapes at fractions of a pixel are
    // drawn blurred by OpenGL and cut or lost by the software renderer.
    implicitWidth: Math.ceil(Math.max(112, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    topPadding: 8
    bottomPadding: 8
    margins: 8
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    delegate: MaterialMenuItem {}

    contentItem: ListView {
        // Popups live outside the window's item tree: mirror them here.
        LayoutMirroring.enabled: Texts.rightToLeft
        LayoutMirroring.childrenInherit: true
        implicitHeight: contentHeight
        implicitWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item) widest = Math.max(widest, item.implicitWidth)
            }
            return widest
        }
        model: control.contentModel
        interactive: Window.window ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height : false
        clip: true
        currentIndex: control.currentIndex
        // The menu moves between its entries; the list takes the keys first
        // only so that Up in a menu just opened goes to the last entry, as
        // Down goes to the first.
        keyNavigationEnabled: false
        focus: true
        Keys.onUpPressed: (event) => event.accepted = control.currentIndex < 0 && control._enterFromTheEnd()
    }

    // Makes the last enabled entry the current one, with the keyboard's
    // focus; false when there is none.
    function _enterFromTheEnd() {
        for (let i = count - 1; i >= 0; --i) {
            const item = itemAt(i)
            if (!item || !item.enabled || !item.activeFocusOnTab) continue
            item.forceActiveFocus(Qt.BacktabFocusReason)
            currentIndex = i
            return true
        }
        return false
    }

    // Closed from the keyboard, it gives the focus back with the ring shown.
    readonly property QtObject _focusReturn: PopupFocusReturn { popup: control }

    background: Rectangle {
        radius: Theme.shapeExtraSmall
        color: Theme.surfaceContainer
        border.width: 0
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.shortDuration } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.shortDuration } }
}
