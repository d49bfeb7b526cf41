import QtQuick
import QtQuick.Templates as T

// A plain Material 3 tooltip: a short text on the inverse surface, shown
// after a short delay. Give it a text and bind `visible`.
T.ToolTip {
    id: control

    // Whole pixels, as every popup.
    x: parent ? Math.round((parent.width - implicitWidth) / 2) : 0
    y: parent ? parent.height + 4 : 0
    delay: 500
    timeout: 4000
    padding: 8
    topPadding: 4
    bottomPadding: 4
    font: Theme.bodySmall
    margins: 8
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    implicitWidth: Math.min(Math.ceil(implicitContentWidth + leftPadding + rightPadding), 320)
    implicitHeight: Math.max(24, Math.ceil(implicitContentHeight + topPadding + bottomPadding))

    contentItem: Text {
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        LayoutMirroring.enabled: Texts.rightToLeft
        color: Theme.inverseOnSurface
    }
    background: Rectangle {
        radius: Theme.shapeExtraSmall
        color: Theme.inverseSurface
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.shortDuration } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.shortDuration } }
}
