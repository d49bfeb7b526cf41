import QtQuick
import QtQuick.Templates as T

// A Material 3 continuous slider from `from` to `to`: a 4-high track, the
// active part in the primary colour, a 20 thumb with its state layer.
T.Slider {
    id: control

    implicitWidth: 200
    implicitHeight: 40
    padding: 10
    hoverEnabled: true

    background: Item {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 4
        Rectangle {
            anchors.fill: parent
            radius: 2
            color: control.enabled ? Theme.secondaryContainer
                                   : Theme.alpha(Theme.contentOnSurface, Theme.disabledContainerOpacity)
        }
        Rectangle {
            // The active part runs from the start edge, mirrored right to left.
            x: control.mirrored ? control.visualPosition * parent.width : 0
            width: control.position * parent.width
            height: parent.height
            radius: 2
            color: control.enabled ? Theme.primary
                                   : Theme.alpha(Theme.contentOnSurface, Theme.disabledContentOpacity)
        }
    }

    handle: Item {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 20
        height: 20
        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 20
            color: Theme.primary
            opacity: control.pressed ? Theme.pressedOpacity : control.hovered ? Theme.hoverOpacity : 0
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: control.enabled ? Theme.primary
                                   : Theme.alpha(Theme.contentOnSurface, Theme.disabledContentOpacity)
        }
        FocusRing { control: control; controlRadius: 10 }
    }
}
