import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Murmel

// The progress dialog of a recording: a small spinning indicator and the
// text. Modal; neither a tap outside nor Escape closes it, only its owner.
MaterialDialog {
    id: dialog

    property string text

    objectName: "recordingProgressDialog"
    closePolicy: T.Popup.NoAutoClose
    bottomPadding: 24

    RowLayout {
        spacing: 16
        CircularProgress {
            size: 20
            strokeWidth: 2
            running: dialog.visible
        }
        Text {
            objectName: "recordingProgressText"
            text: dialog.text
            font: Theme.bodyMedium
            color: Theme.contentOnSurface
        }
    }
}
