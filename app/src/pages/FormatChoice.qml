import QtQuick
import QtQuick.Layouts
import Murmel

// The row that chooses a recording's format: the label `recordFormat`, small
// and dimmed, and the segments "WAV" and "FLAC" (the same in every language).
RowLayout {
    id: row

    property string format: "wav"
    signal chosen(string value)

    spacing: 12

    Text {
        text: Texts.recordFormat
        font: Theme.labelMedium
        color: Theme.contentOnSurfaceVariant
    }
    SegmentedButton {
        segments: [{ value: "wav", text: "WAV" }, { value: "flac", text: "FLAC" }]
        selectedValue: row.format
        onChosen: (value) => row.chosen(value)
    }
}
