import QtQuick
import QtQuick.Templates as T

// A Material 3 snack bar: a short message at the bottom of the window on the
// inverse surface, closing by itself after `duration` ms. `show(text)`
// replaces what shows. `bottomGap` lifts it above controls at the
// window's bottom edge, which it would otherwise cover.
T.Popup {
    id: control

    property string text
    property int duration: 4000
    property real bottomGap: 16

    function show(message) {
        text = message
        hideTimer.restart()
        open()
    }

    parent: T.Overlay.overlay
    // Whole pixels, as every popup.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height - bottomGap : 0
    width: parent ? Math.min(parent.width - 32, Math.max(344, Math.ceil(implicitContentWidth + leftPadding + rightPadding))) : 344
    // A template popup has no implicit height of its own: without this the bar is 0 high.
    implicitHeight: Math.ceil(implicitContentHeight + topPadding + bottomPadding)
    padding: 16
    topPadding: 14
    bottomPadding: 14
    modal: false
    focus: false
    closePolicy: T.Popup.NoAutoClose

    contentItem: Text {
        text: control.text
        font: Theme.bodyMedium
        color: Theme.inverseOnSurface
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: Texts.rightToLeft
    }
    background: Rectangle {
        radius: Theme.shapeExtraSmall
        color: Theme.inverseSurface
    }

    Timer {
        id: hideTimer
        interval: control.duration
        onTriggered: control.close()
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.shortDuration } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.shortDuration } }
}
