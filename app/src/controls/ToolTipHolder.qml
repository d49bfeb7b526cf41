import QtQuick

// Holds one icon button and shows its tooltip also while the button is
// disabled. Qt gives disabled items no hover, so an area over the button
// takes the hover then; it takes no presses, and only while the button is
// disabled.
//
//   ToolTipHolder {
//       button: shareButton
//       IconButton { id: shareButton; anchors.fill: parent; toolTip: Texts.shareRecTooltip }
//   }
Item {
    id: holder

    required property IconButton button

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    MouseArea {
        id: area
        anchors.fill: parent
        z: 1
        enabled: !holder.button.enabled
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }
    MaterialToolTip {
        objectName: "disabledToolTip"
        text: holder.button.toolTip
        visible: area.enabled && area.containsMouse
    }
}
