import QtQuick

// The focus indicator of a control that the keyboard reached: a ring 3 wide
// in the secondary colour, 2 outside the control's shape and following its
// corners (a negative `offset` draws it inside, for rows of a list or menu,
// where the list clips). Shown only for keyboard focus, not after a click.
//
//   FocusRing { controlRadius: height / 2 }
Rectangle {
    property Item control: parent
    // The corner radius of the control's shape.
    property real controlRadius: 0
    // From the control's edge to the ring's inner edge.
    property real offset: 2
    readonly property real thickness: 3

    // KeepInView finds the ring by this name, to scroll it whole into view.
    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -(offset + thickness)
    radius: controlRadius > 0 ? Math.max(0, controlRadius + offset + thickness) : 0
    color: "transparent"
    border.width: thickness
    border.color: Theme.secondary
    visible: control !== null && control.visualFocus
    z: 10
}
