import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// The tag dialog: one field prefilled with the snapshot's tags. Save emits
// `saveRequested` with the field's text; Cancel, Escape or a tap outside
// change nothing.
Dialog {
    id: dialog

    property string snapshotId
    signal saveRequested(string snapshotId, string text)

    function ask(id, tagsText) {
        snapshotId = id
        field.text = tagsText
        open()
    }

    objectName: "editTagsDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, parent ? parent.width - 48 : 400)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: Texts.editTagsTitle
    onOpened: field.forceActiveFocus()

    TextField {
        id: field
        objectName: "editTagsField"
        anchors.left: parent.left
        anchors.right: parent.right
        placeholderText: Texts.snapshotTagsHint
    }

    footer: DialogButtonBox {
        alignment: Qt.AlignRight
        Button {
            objectName: "editTagsCancelButton"
            text: Texts.cancel
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "editTagsSaveButton"
            text: Texts.save
            highlighted: true
            onClicked: {
                dialog.close()
                dialog.saveRequested(dialog.snapshotId, field.text)
            }
        }
    }
}
