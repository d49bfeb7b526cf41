import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// The row that chooses a recording's format: the label `recordFormat`, small
// and dimmed, and the segments "WAV" and "FLAC" (the same in every language).
RowLayout {
    id: row

    property string format: "wav"
    signal chosen(string value)

    spacing: 12

    Label {
        text: Texts.recordFormat
        font: Theme.labelMedium
        color: Theme.contentOnSurfaceVariant
    }
    Row {
        Repeater {
            model: [{ value: "wav", text: "WAV" }, { value: "flac", text: "FLAC" }]
            delegate: Button {
                required property var modelData
                objectName: "format_" + modelData.value
                text: modelData.text
                checkable: true
                checked: row.format === modelData.value
                onClicked: {
                    checked = Qt.binding(() => row.format === modelData.value)
                    if (row.format !== modelData.value) row.chosen(modelData.value)
                }
            }
        }
    }
}
