import QtQuick
import Murmel

// A read-only text that the user can select and copy: drag to select and
// Ctrl+C, or the usual text-selection menu (Copy, Select All) on a right
// click or a long press. A long press with nothing selected selects all of
// it first, so that Copy takes the whole value.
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

    function _openMenu(position) {
        menu.popup(field, position.x, position.y)
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (eventPoint) => field._openMenu(eventPoint.position)
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onLongPressed: {
            if (field.selectedText === "") field.selectAll()
            field._openMenu(point.position)
        }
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
