import QtQuick
import Murmel

// A row of a dimmed label in a column `labelWidth` wide and, after a gap, a
// value that the user can select and copy: drag to select, Ctrl+C, or the
// usual menu (Copy, Select All) on a right click or a long press. Rows of
// one dialog share their column (LabelFit.columnWidth); a label longer than
// the column breaks only between words, as the tuning panel's do.
Item {
    id: row

    property alias label: labelText.source
    property alias value: valueText.text
    property real labelWidth: 84

    width: parent ? parent.width : implicitWidth
    implicitWidth: labelWidth + gap + valueText.implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 8
    readonly property real gap: 12

    Text {
        id: labelText
        property string source
        readonly property var fit: LabelFit.fit(source, Theme.bodyMedium, row.labelWidth)
        objectName: "label"
        anchors.left: parent.left
        width: row.labelWidth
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
