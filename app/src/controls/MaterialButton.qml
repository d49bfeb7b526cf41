import QtQuick
import QtQuick.Templates as T

// The common shape of the Material 3 common buttons: 40 high, fully rounded,
// an optional leading icon, the label in the large label style. Use the
// variants FilledButton, TonalButton and TextButton.
T.Button {
    id: control

    // The icon's code point from Icons; empty for a label alone.
    property string iconName
    property color containerColor: Theme.primary
    property color contentColor: Theme.contentOnPrimary
    property color outlineColor: "transparent"

    // Whole pixels, so that the shape lands on pixels in every renderer.
    implicitWidth: Math.ceil(Math.max(64, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: 40
    leftPadding: iconName !== "" ? 16 : 24
    rightPadding: 24
    font: Theme.labelLarge
    hoverEnabled: true
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 8
        Icon {
            visible: control.iconName !== ""
            name: control.iconName
            size: 18
            anchors.verticalCenter: parent.verticalCenter
            color: label.color
        }
        Text {
            id: label
            text: control.text
            font: control.font
            anchors.verticalCenter: parent.verticalCenter
            color: control.enabled ? control.contentColor
                                   : Theme.alpha(Theme.contentOnSurface, Theme.disabledContentOpacity)
        }
    }

    background: Rectangle {
        radius: height / 2
        color: control.enabled ? control.containerColor
             : control.containerColor.a > 0 ? Theme.alpha(Theme.contentOnSurface, Theme.disabledContainerOpacity)
             : "transparent"
        border.width: control.outlineColor.a > 0 ? 1 : 0
        border.color: control.outlineColor
        clip: true
        StateLayer { control: control; color: control.contentColor; radius: parent.radius }
    }

    FocusRing { controlRadius: height / 2 }
}
