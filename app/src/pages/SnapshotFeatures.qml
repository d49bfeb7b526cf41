import QtQuick
import QtQuick.Templates as T
import Murmel

// Everything of the main screen that turns the current sound into files and
// finds it again: the snapshots, the save dialog, the recording sheet with
// its progress dialog, the favourites sheet with its tag dialog, and the
// messages at the bottom of the window. The screen binds its sound service
// and current sound, calls the three functions from its buttons, and takes
// `snapshotLoaded` as its new current sound, now playing.
Item {
    id: root

    property QtObject sound
    property string currentGraph
    property bool hasCurrentSound: false
    // How far above the window's bottom edge the messages show.
    property real messageBottomGap: 16
    readonly property SnapshotLibrary library: library
    signal snapshotLoaded(string graphJson)

    // The save button: asks for the name, then saves.
    function saveFavorite() {
        if (!hasCurrentSound) return
        saveDialog.ask(actions.flacSupported)
    }
    // The record button.
    function showRecordSheet() {
        recordSheet.show(actions.flacSupported)
    }
    // The favourites button.
    function showFavorites() {
        favoritesSheet.show()
    }
    function recordAndShare(format, seconds) {
        job.recordAndShare(format, seconds, T.Overlay.overlay)
    }
    function showMessage(text) {
        messages.show(text)
    }
    // A snapshot file that could not be read in full is told of where its
    // snapshots are missed: the first time the sheet shows after the file
    // was kept aside.
    function _tellOfUnreadableFile() {
        const notice = library.takeUnreadableFileNotice()
        if (notice) showMessage(notice)
    }

    Component.onCompleted: library.load()

    SnapshotLibrary {
        id: library
        objectName: "snapshotLibrary"
        onChanged: if (favoritesSheet.opened) root._tellOfUnreadableFile()
    }

    SnapshotActions {
        id: actions
        objectName: "snapshotActions"
        sound: root.sound
        library: library
        currentGraph: root.currentGraph
        hasCurrentSound: root.hasCurrentSound
        onMessageRequested: (text) => root.showMessage(text)
        onSnapshotLoaded: (graphJson) => root.snapshotLoaded(graphJson)
    }

    RecordingJob {
        id: job
        objectName: "recordingJob"
        sound: root.sound
        hasCurrentSound: root.hasCurrentSound
        onProgressShown: (text) => {
            progress.text = text
            progress.open()
        }
        onProgressClosed: progress.close()
        onMessageRequested: (text) => root.showMessage(text)
    }

    SaveSnapshotDialog {
        id: saveDialog
        onSaveRequested: (format, name, tags) => actions.saveFavorite(format, name, tags)
    }

    RecordSheet {
        id: recordSheet
        onStartRequested: (format, seconds) => root.recordAndShare(format, seconds)
    }

    RecordingProgressDialog {
        id: progress
    }

    FavoritesSheet {
        id: favoritesSheet
        library: library
        onEditTagsRequested: (snapshotId) => editTags.ask(snapshotId, actions.tagsText(snapshotId))
        onPlayRequested: (snapshotId) => {
            favoritesSheet.close()
            actions.loadSnapshot(snapshotId)
        }
        onShareRequested: (snapshotId) => actions.shareSnapshot(snapshotId, T.Overlay.overlay)
        onDeleteRequested: (snapshotId) => actions.deleteSnapshot(snapshotId)
        onOpened: root._tellOfUnreadableFile()
    }

    EditTagsDialog {
        id: editTags
        onSaveRequested: (snapshotId, text) => actions.editTags(snapshotId, text)
    }

    SnackBar {
        id: messages
        objectName: "snackBar"
        bottomGap: root.messageBottomGap
    }
}
