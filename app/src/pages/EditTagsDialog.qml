import QtQuick
import Murmel

// The tag dialog: one field prefilled with the snapshot's tags. Save emits
// `saveRequested` with the field's text; Cancel, Escape or a tap outside
// change nothing; Enter in the field saves.
MaterialDialog {
    id: dialog

    property string snapshotId
    signal saveRequested(string snapshotId, string text)

    function ask(id, tagsText) {
        snapshotId = id
        field.text = tagsText
        open()
    }

    objectName: "editTagsDialog"
    title: Texts.editTagsTitle
    onOpened: field.forceActiveFocus()

    OutlinedTextField {
        id: field
        objectName: "editTagsField"
        anchors.left: parent.left
        anchors.right: parent.right
        placeholderText: Texts.snapshotTagsHint
        onAccepted: saveButton.clicked()
    }

    footer: DialogActions {
        TextButton {
            objectName: "editTagsCancelButton"
            text: Texts.cancel
            onClicked: dialog.close()
        }
        FilledButton {
            id: saveButton
            objectName: "editTagsSaveButton"
            text: Texts.save
            onClicked: {
                dialog.close()
                dialog.saveRequested(dialog.snapshotId, field.text)
            }
        }
    }
}
