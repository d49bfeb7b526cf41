import QtQuick

// A row of a dimmed label in a column 84 wide and a value that the user can
// select and copy: drag to select and Ctrl+C, or press and hold to copy
// all of it.
Item {
    property alias label: labelText.text
    property alias value: valueText.text

    width: parent ? parent.width : implicitWidth
    implicitWidth: 84 + valueText.implicitWidth
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight) + 8

    Text {
        id: labelText
        anchors.left: parent.left
        width: 84
        font: Theme.bodyMedium
        color: Theme.alpha(Theme.contentOnSurface, 0.6)
        // Long labels of some languages take a second line.
        wrapMode: Text.Wrap
    }
    TextEdit {
        id: valueText
        objectName: "selectableValue"
        anchors.left: labelText.right
        anchors.right: parent.right
        readOnly: true
        selectByMouse: true
        persistentSelection: true
        wrapMode: TextEdit.WrapAnywhere
        horizontalAlignment: TextEdit.AlignLeft
        font: Theme.bodyMedium
        color: Theme.contentOnSurface
        selectionColor: Theme.alpha(Theme.primary, 0.4)
        selectedTextColor: Theme.contentOnSurface

        TapHandler {
            onLongPressed: {
                valueText.selectAll()
                valueText.copy()
            }
        }
    }
}
