import QtQuick
import QtQuick.Templates as T

// A Material 3 icon button: a circle of iconSize + 16 around one icon.
// `variant` is "standard" (no container), "filled" or "tonal"; `toolTip`
// shows on hover and on press-and-hold, and gives way as soon as a click
// opens what the button opens (it shows again on the next hover).
//
//   IconButton { iconName: Icons.palette; toolTip: Texts.schemeTooltip(name) }
T.Button {
    id: control

    property string iconName
    property real iconSize: 24
    property string variant: "standard"
    property string toolTip
    // The icon's colour when enabled; by default that of the variant.
    property color iconColor: variant === "filled" ? Theme.contentOnPrimary
                            : variant === "tonal" ? Theme.contentOnSecondaryContainer
                            : Theme.contentOnSurfaceVariant
    readonly property color containerColor: variant === "filled" ? Theme.primary
                                          : variant === "tonal" ? Theme.secondaryContainer
                                          : "transparent"

    implicitWidth: iconSize + 16
    implicitHeight: iconSize + 16
    padding: 8
    hoverEnabled: true
    onHoveredChanged: if (!hovered) _toolTipSpent = false
    // A press from the keyboard away from the pointer shows no tooltip, so
    // it leaves the next hover its tooltip.
    onClicked: {
        _toolTipSpent = !_keyboardClick || hovered
        _keyboardClick = false
    }
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: _clickFromKeyboard()
    Keys.onEnterPressed: _clickFromKeyboard()
    Keys.onSpacePressed: (event) => {
        _keyboardClick = true
        event.accepted = false
    }

    // Set by a click, so that the tooltip does not cover the menu, sheet or
    // dialog that the click opened.
    property bool _toolTipSpent: false
    // Whether the click under way comes from the keyboard.
    property bool _keyboardClick: false
    function _clickFromKeyboard() {
        _keyboardClick = true
        clicked()
    }

    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.enabled ? control.iconColor
                               : Theme.alpha(Theme.contentOnSurface, Theme.disabledContentOpacity)
    }

    background: Rectangle {
        radius: width / 2
        color: control.variant === "standard" ? "transparent"
             : control.enabled ? control.containerColor
             : Theme.alpha(Theme.contentOnSurface, Theme.disabledContainerOpacity)
        StateLayer {
            control: control
            radius: parent.radius
            color: control.variant === "filled" ? Theme.contentOnPrimary
                 : control.variant === "tonal" ? Theme.contentOnSecondaryContainer
                 : Theme.contentOnSurfaceVariant
        }
    }

    FocusRing { controlRadius: width / 2 }

    MaterialToolTip {
        objectName: "toolTip"
        text: control.toolTip
        visible: control.toolTip !== "" && (control.hovered || control.pressed) && !control._toolTipSpent
    }
}
