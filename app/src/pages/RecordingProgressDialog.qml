import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// The progress dialog of a recording: a small spinning indicator and the
// text. Modal; neither a tap outside nor Escape closes it, only its owner.
Dialog {
    id: dialog

    property string text

    objectName: "recordingProgressDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose

    RowLayout {
        spacing: 16
        BusyIndicator {
            running: dialog.visible
            implicitWidth: 20
            implicitHeight: 20
            padding: 0
        }
        Label {
            objectName: "recordingProgressText"
            text: dialog.text
            color: Theme.contentOnSurface
        }
    }
}
