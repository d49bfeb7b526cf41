import QtQuick
import QtQuick.Templates as T

// A Material 3 outlined text field: a 1 outline (2 in the primary colour
// while focused), corner 4, the hint in the placeholder. `leadingIconName`
// puts an icon of `leadingIconSize` at the start; `dense` makes it 40 high
// in place of 56.
//
//   OutlinedTextField { placeholderText: Texts.snapshotNameHint }
T.TextField {
    id: control

    property string leadingIconName
    property real leadingIconSize: 20
    property bool dense: false

    // A text field is no control of its own and has no `mirrored`: the
    // inherited mirroring tells where its start edge is.
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real startPadding: leadingIconName !== "" ? 12 + leadingIconSize + 12 : 16
    readonly property real endPadding: 16

    implicitWidth: 280
    implicitHeight: dense ? 40 : 56
    leftPadding: mirrored ? endPadding : startPadding
    rightPadding: mirrored ? startPadding : endPadding
    // Set, so that mirroring moves it: left to itself, an empty field
    // puts its cursor at the left in every language.
    horizontalAlignment: TextInput.AlignLeft
    verticalAlignment: TextInput.AlignVCenter
    font: Theme.bodyLarge
    color: Theme.contentOnSurface
    selectionColor: Theme.alpha(Theme.primary, 0.4)
    selectedTextColor: Theme.contentOnSurface
    placeholderTextColor: Theme.contentOnSurfaceVariant
    hoverEnabled: true

    Text {
        // The hint, shown while the field is empty.
        objectName: "placeholder"
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        verticalAlignment: Text.AlignVCenter
        visible: control.length === 0 && control.preeditText === ""
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignLeft
    }

    Icon {
        objectName: "leadingIcon"
        visible: control.leadingIconName !== ""
        name: control.leadingIconName
        size: control.leadingIconSize
        x: control.mirrored ? control.width - 12 - width : 12
        anchors.verticalCenter: parent.verticalCenter
        color: Theme.contentOnSurfaceVariant
    }

    background: Rectangle {
        radius: Theme.shapeExtraSmall
        color: "transparent"
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? Theme.primary
                    : control.hovered ? Theme.contentOnSurface : Theme.outline
    }
}
