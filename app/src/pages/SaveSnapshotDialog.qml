import QtQuick
import QtQuick.Layouts
import Murmel

// The save dialog: a name, tags, and the recording's format when the engine
// can encode FLAC. `ask(flacSupported)` opens it empty with "wav" chosen;
// Save emits `saveRequested` with the format and both texts as typed. Cancel,
// Escape or a tap outside close it with no result; Enter in a field saves.
MaterialDialog {
    id: dialog

    property bool flacSupported: false
    property string format: "wav"
    signal saveRequested(string format, string name, string tags)
    // Set by the first Save: a second click while the dialog fades out, or
    // one queued behind the save's render, must not save again.
    property bool _answered: false

    function ask(flac) {
        _answered = false
        flacSupported = flac
        format = "wav"
        nameField.text = ""
        tagsField.text = ""
        open()
    }

    objectName: "saveSnapshotDialog"
    title: Texts.saveSnapshotTitle
    onOpened: nameField.forceActiveFocus()

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        OutlinedTextField {
            id: nameField
            objectName: "snapshotNameField"
            Layout.fillWidth: true
            placeholderText: Texts.snapshotNameHint
            onAccepted: saveButton.clicked()
        }
        Item { implicitHeight: 12 }
        OutlinedTextField {
            id: tagsField
            objectName: "snapshotTagsField"
            Layout.fillWidth: true
            placeholderText: Texts.snapshotTagsHint
            onAccepted: saveButton.clicked()
        }
        Item { implicitHeight: 12; visible: dialog.flacSupported }
        FormatChoice {
            objectName: "saveFormatRow"
            visible: dialog.flacSupported
            format: dialog.format
            onChosen: (value) => dialog.format = value
        }
    }

    footer: DialogActions {
        TextButton {
            objectName: "saveCancelButton"
            text: Texts.cancel
            onClicked: dialog.close()
        }
        FilledButton {
            id: saveButton
            objectName: "saveConfirmButton"
            text: Texts.save
            onClicked: {
                if (dialog._answered) return
                dialog._answered = true
                dialog.close()
                dialog.saveRequested(dialog.format, nameField.text, tagsField.text)
            }
        }
    }
}
