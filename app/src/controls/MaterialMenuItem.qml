import QtQuick
import QtQuick.Templates as T

// One entry of a MaterialMenu: 48 high, a leading icon (`iconName`, size
// `iconSize`, in `iconColor`), a gap of 12 and the label.
T.MenuItem {
    id: control

    property string iconName
    property real iconSize: 20
    property color iconColor: Theme.contentOnSurfaceVariant

    implicitWidth: Math.ceil(Math.max(112, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: 48
    width: parent ? parent.width : implicitWidth
    leftPadding: 12
    rightPadding: 12
    font: Theme.bodyLarge
    hoverEnabled: true
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 12
        Icon {
            visible: control.iconName !== ""
            name: control.iconName
            size: control.iconSize
            color: control.iconColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: control.text
            font: control.font
            color: control.enabled ? Theme.contentOnSurface
                                   : Theme.alpha(Theme.contentOnSurface, Theme.disabledContentOpacity)
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Item {
        StateLayer { control: control; color: Theme.contentOnSurface }
    }

    FocusRing { offset: -3 }
}
