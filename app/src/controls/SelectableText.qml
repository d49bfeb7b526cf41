import QtQuick
import Murmel

// A read-only text that the user can select and copy: drag to select and
// Ctrl+C, or the usual text-selection menu (Copy, Select All) on a right
// click or a long press. Either with nothing selected selects all of it
// first, so that Copy takes the whole value. One value of a dialog holds a
// selection at a time: the value being selected takes the focus, and the
// one that loses it lets its selection go.
TextEdit {
    id: field

    readOnly: true
    selectByMouse: true
    persistentSelection: true
    wrapMode: TextEdit.WrapAnywhere
    horizontalAlignment: TextEdit.AlignLeft
    font: Theme.bodyMedium
    color: Theme.contentOnSurface
    selectionColor: Theme.alpha(Theme.primary, 0.4)
    selectedTextColor: Theme.contentOnSurface

    // The selection stays while the menu has the keyboard (persistent), and
    // goes when another item of the dialog takes the focus.
    onFocusChanged: if (!focus) deselect()

    function _openMenu(position) {
        if (selectedText === "") selectAll()
        forceActiveFocus(Qt.MouseFocusReason)
        menu.popup(field, position.x, position.y)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => field._openMenu(eventPoint.position)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onLongPressed: field._openMenu(point.position)
    }

    MaterialMenu {
        id: menu
        objectName: "selectionMenu"
        MaterialMenuItem {
            objectName: "copyItem"
            text: SelectionMenuTexts.copy
            enabled: field.selectedText !== ""
            onTriggered: field.copy()
        }
        MaterialMenuItem {
            objectName: "selectAllItem"
            text: SelectionMenuTexts.selectAll
            onTriggered: field.selectAll()
        }
    }
}
