import QtQuick

// The state layer of a control: its content colour over the container at
// the hover, focus or pressed opacity. Fill the control's background with it.
//
//   StateLayer { control: button; color: Theme.contentOnPrimary; radius: height / 2 }
Rectangle {
    property Item control: parent
    property bool dragged: false

    anchors.fill: parent
    color: Theme.contentOnSurface
    opacity: !control || !control.enabled ? 0
           : dragged ? Theme.draggedOpacity
           : control.pressed ? Theme.pressedOpacity
           : control.visualFocus ? Theme.focusOpacity
           : control.hovered ? Theme.hoverOpacity : 0
    Behavior on opacity { NumberAnimation { duration: Theme.shortDuration } }
}
