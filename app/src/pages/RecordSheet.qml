import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// The recording sheet: the length on a slider from 5 to 600 s in steps of 5,
// the format when FLAC is offered, and the start button with the length.
// `show(flacSupported)` opens it afresh at 10 s and "wav"; the start button
// closes it and emits `startRequested`. Closing it any other way records
// nothing.
Drawer {
    id: sheet

    signal startRequested(string format, real seconds)

    function show(flacSupported) {
        state.reset(flacSupported)
        open()
    }

    objectName: "recordSheet"
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: column.implicitHeight + 16 + 28

    RecordSheetModel {
        id: state
        objectName: "recordSheetModel"
        language: Texts.language
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 16
        anchors.bottomMargin: 28
        spacing: 0

        Label {
            text: Texts.recordTitle
            font: Theme.titleLarge
            color: Theme.contentOnSurface
        }
        Item { implicitHeight: 16 }
        RowLayout {
            spacing: 12
            Label {
                text: Texts.duration
                font: Theme.labelMedium
                color: Theme.contentOnSurfaceVariant
            }
            Slider {
                id: slider
                objectName: "recordDurationSlider"
                Layout.fillWidth: true
                from: state.sliderFrom
                to: state.sliderTo
                stepSize: state.sliderStep
                snapMode: Slider.SnapAlways
                value: state.seconds
                onMoved: state.moveSlider(value)

                ToolTip {
                    parent: slider.handle
                    visible: slider.pressed
                    text: state.secondsText
                }
            }
            Label {
                objectName: "recordSecondsLabel"
                text: state.secondsText
                horizontalAlignment: Text.AlignRight
                color: Theme.contentOnSurface
            }
        }
        Item { implicitHeight: 8; visible: state.flacOffered }
        FormatChoice {
            objectName: "recordFormatRow"
            visible: state.flacOffered
            format: state.format
            onChosen: (value) => state.format = value
        }
        Item { implicitHeight: 20 }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "recordCancelButton"
                text: Texts.cancel
                flat: true
                onClicked: sheet.close()
            }
            Button {
                objectName: "recordStartButton"
                text: state.startText
                highlighted: true
                contentItem: Row {
                    spacing: 8
                    Rectangle {
                        width: 18
                        height: 18
                        radius: 9
                        color: "#F44336"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: state.startText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                onClicked: {
                    sheet.close()
                    sheet.startRequested(state.format, state.seconds)
                }
            }
        }
    }
}
