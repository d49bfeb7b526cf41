import QtQuick
import QtQuick.Templates as T
import Murmel

// A Material 3 filter chip: 32 high, corner 8, outlined when off, in the
// secondary container with a check mark when `checked` (unless
// `showCheckMark` is false).
T.Button {
    id: control

    property bool showCheckMark: true

    checkable: true
    // Whole pixels, so that the outline lands on pixels in every renderer.
    implicitWidth: Math.ceil(implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 32
    leftPadding: checked && showCheckMark ? 8 : 16
    rightPadding: 16
    font: Theme.labelLarge
    hoverEnabled: true
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: { toggle(); clicked() }
    Keys.onEnterPressed: { toggle(); clicked() }

    contentItem: Row {
        spacing: 8
        Icon {
            visible: control.checked && control.showCheckMark
            name: Icons.check
            size: 18
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.contentOnSecondaryContainer
        }
        Text {
            text: control.text
            font: control.font
            anchors.verticalCenter: parent.verticalCenter
            color: control.checked ? Theme.contentOnSecondaryContainer : Theme.contentOnSurfaceVariant
        }
    }

    background: Rectangle {
        radius: Theme.shapeSmall
        color: control.checked ? Theme.secondaryContainer : "transparent"
        border.width: control.checked ? 0 : 1
        border.color: Theme.outline
        StateLayer {
            control: control
            radius: parent.radius
            color: control.checked ? Theme.contentOnSecondaryContainer : Theme.contentOnSurfaceVariant
        }
    }

    // In a scrolling strip, the keyboard's chip scrolls into view with its ring.
    KeepInView.enabled: true

    FocusRing { controlRadius: Theme.shapeSmall }
}
