import QtQuick
import QtQuick.Templates as T

// An extended floating action button: 56 high, corner 16, an icon and a
// label on the primary container. `iconRotation` turns the icon alone (in
// full turns), for the breathing Explore button.
T.Button {
    id: control

    property string iconName
    property real iconRotation: 0

    // Whole pixels, so that the shape lands on pixels in every renderer.
    implicitWidth: Math.ceil(Math.max(80, implicitContentWidth + leftPadding + rightPadding))
    implicitHeight: 56
    leftPadding: 16
    rightPadding: 20
    font: Theme.labelLarge
    hoverEnabled: true
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 12
        Icon {
            name: control.iconName
            size: 24
            rotation: control.iconRotation * 360
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.contentOnPrimaryContainer
        }
        Text {
            text: control.text
            font: control.font
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.contentOnPrimaryContainer
        }
    }

    // The shape and its focus ring are drawn unscaled at whole pixels into a
    // layer, which a scaled button (the breathing Explore button) shows
    // scaled smoothly: the software renderer draws a scaled rounded
    // rectangle in pieces whose edges part and notch. The background reaches
    // past the button by the ring's width; the icon and the label scale
    // well themselves and stay out of the layer, which is then drawn again
    // only when the shape changes.
    topInset: -ringReach
    bottomInset: -ringReach
    leftInset: -ringReach
    rightInset: -ringReach
    readonly property real ringReach: 5

    background: Item {
        layer.enabled: true
        layer.smooth: true
        Rectangle {
            anchors.fill: parent
            anchors.margins: control.ringReach
            radius: Theme.shapeLarge
            color: Theme.primaryContainer
            StateLayer { control: control; color: Theme.contentOnPrimaryContainer; radius: parent.radius }
            FocusRing { control: control; controlRadius: Theme.shapeLarge }
        }
    }
}
