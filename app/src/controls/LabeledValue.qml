import QtQuick
import Murmel

// A row of a dimmed label in a column 84 wide and, after a gap, a value that
// the user can select and copy: drag to select, Ctrl+C, or the usual menu
// (Copy, Select All) on a right click or a long press. The label breaks
// only between words, as the tuning panel's do.
Item {
    id: row

    property alias label: labelText.source
    property alias value: valueText.text

    width: parent ? parent.width : implicitWidth
    implicitWidth: 84 + gap + valueText.implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 8
    readonly property real gap: 12

    Text {
        id: labelText
        property string source
        readonly property var fit: LabelFit.fit(source, Theme.bodyMedium, 84)
        objectName: "label"
        anchors.left: parent.left
        width: 84
        text: fit.text
        font.family: Theme.bodyMedium.family
        font.pixelSize: fit.pixelSize
        horizontalAlignment: Text.AlignLeft
        color: Theme.alpha(Theme.contentOnSurface, 0.6)
    }
    SelectableText {
        id: valueText
        objectName: "selectableValue"
        anchors.left: labelText.right
        anchors.leftMargin: row.gap
        anchors.right: parent.right
        font: Theme.bodyMedium
    }
}
