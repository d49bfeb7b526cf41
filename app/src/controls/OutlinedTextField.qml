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

    implicitWidth: 280
    implicitHeight: dense ? 40 : 56
    leftPadding: leadingIconName !== "" ? 12 + leadingIconSize + 12 : 16
    rightPadding: 16
    verticalAlignment: TextInput.AlignVCenter
    font: Theme.bodyLarge
    color: Theme.contentOnSurface
    selectionColor: Theme.alpha(Theme.primary, 0.4)
    selectedTextColor: Theme.contentOnSurface
    placeholderTextColor: Theme.contentOnSurfaceVariant
    hoverEnabled: true

    Text {
        // The hint, shown while the field is empty.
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
