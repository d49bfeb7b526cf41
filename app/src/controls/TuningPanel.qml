import QtQuick
import QtQuick.Layouts
import Murmel

// The content of the tuning sheet: a header with the title and a reset
// button, and one slider row per row of `model` (the main screen's
// TuningModel). It keeps nothing: each slider move goes to the model, which
// sends it and updates the row; the reset button resets the model. The
// panel also reports both, with `changed(key, value)` and `reset()`.
//
//   TuningPanel { model: pageState.tuning }
Column {
    id: panel

    property TuningModel model
    signal changed(string key, real value)
    signal reset()

    spacing: 4

    // Header: drag handle, centred title, reset button.
    Item {
        width: panel.width
        height: 48
        Rectangle {
            id: handle
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 4
            radius: 2
            color: Theme.alpha(Theme.contentOnSurfaceVariant, 0.4)
        }
        Text {
            anchors.left: handle.right
            anchors.right: resetButton.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            text: Texts.tuningPanelTitle
            font: Theme.titleMedium
            color: Theme.contentOnSurface
            elide: Text.ElideRight
        }
        IconButton {
            id: resetButton
            objectName: "tuningReset"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: Icons.restartAlt
            iconSize: 20
            toolTip: Texts.resetParamsTooltip
            onClicked: {
                panel.model.reset()
                panel.reset()
            }
        }
    }

    Repeater {
        model: panel.model
        delegate: RowLayout {
            id: row

            required property int index
            required property string key
            required property string labelKey
            required property real value
            required property real position
            required property string valueText

            objectName: "tuningRow_" + key
            width: panel.width
            spacing: 0
            // In a scrolling sheet, the row of the keyboard's slider scrolls whole into view.
            KeepInView.enabled: true

            Text {
                // Broken only between words; a word too wide for the column
                // sets the label smaller (LabelFit).
                readonly property var fit: LabelFit.fit(Texts[row.labelKey], Theme.bodyMedium, 84)
                objectName: "label"
                Layout.preferredWidth: 84
                Layout.leftMargin: 16
                text: fit.text
                font.family: Theme.bodyMedium.family
                font.pixelSize: fit.pixelSize
                color: Theme.contentOnSurfaceVariant
                horizontalAlignment: Text.AlignLeft
            }
            MaterialSlider {
                id: slider
                objectName: "slider"
                Layout.fillWidth: true
                from: 0
                to: 1
                stepSize: 0
                onMoved: {
                    panel.model.setPosition(row.index, position)
                    panel.changed(row.key, row.value)
                }
                // Re-applied whenever the row's value changes, also after a drag.
                Binding on value { value: row.position }
            }
            Text {
                objectName: "valueText"
                Layout.preferredWidth: 64
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignRight
                text: row.valueText
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
            }
        }
    }
}
