import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Murmel

// The recording sheet: the length on a slider from 5 to 600 s in steps of 5,
// the format when FLAC is offered, and the start button with the length.
// `show(flacSupported)` opens it afresh at 10 s and "wav"; the start button
// closes it and emits `startRequested`. Closing it any other way records
// nothing.
BottomSheet {
    id: sheet

    signal startRequested(string format, real seconds)

    function show(flacSupported) {
        sheetState.reset(flacSupported)
        open()
    }

    objectName: "recordSheet"
    contentHeight: column.implicitHeight + 16 + 28

    RecordSheetModel {
        id: sheetState
        objectName: "recordSheetModel"
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 16
        anchors.bottomMargin: 28
        spacing: 0

        Text {
            text: Texts.recordTitle
            font: Theme.titleLarge
            color: Theme.contentOnSurface
        }
        Item { implicitHeight: 16 }
        RowLayout {
            spacing: 12
            Text {
                text: Texts.duration
                font: Theme.labelMedium
                color: Theme.contentOnSurfaceVariant
            }
            MaterialSlider {
                id: slider
                objectName: "recordDurationSlider"
                Layout.fillWidth: true
                from: sheetState.sliderFrom
                to: sheetState.sliderTo
                stepSize: sheetState.sliderStep
                snapMode: T.Slider.SnapAlways
                value: sheetState.seconds
                onMoved: sheetState.moveSlider(value)

                MaterialToolTip {
                    parent: slider.handle
                    delay: 0
                    visible: slider.pressed
                    text: sheetState.secondsText
                }
            }
            Text {
                objectName: "recordSecondsLabel"
                text: sheetState.secondsText
                font: Theme.bodyMedium
                horizontalAlignment: Text.AlignRight
                color: Theme.contentOnSurface
            }
        }
        Item { implicitHeight: 8; visible: sheetState.flacOffered }
        FormatChoice {
            objectName: "recordFormatRow"
            visible: sheetState.flacOffered
            format: sheetState.format
            onChosen: (value) => sheetState.format = value
        }
        Item { implicitHeight: 20 }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            TextButton {
                objectName: "recordCancelButton"
                text: Texts.cancel
                onClicked: sheet.close()
            }
            FilledButton {
                id: startButton
                objectName: "recordStartButton"
                text: sheetState.startText
                leftPadding: 16
                contentItem: Row {
                    spacing: 8
                    Rectangle {
                        // The red record dot.
                        width: 18
                        height: 18
                        radius: 9
                        color: "#F44336"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: startButton.text
                        font: startButton.font
                        color: startButton.contentColor
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: {
                    sheet.close()
                    sheet.startRequested(sheetState.format, sheetState.seconds)
                }
            }
        }
    }
}
