import QtQuick
import QtQuick.Layouts
import Murmel

// The content of the tuning sheet: a header with the title and a reset
// button, and one slider row per global parameter. It keeps nothing: it
// shows `values` (key → value) and reports each slider move with
// `changed(key, value)` and the reset button with `reset()`; the owner
// applies them and hands in the new values.
//
//   TuningPanel {
//       values: sound.globalValues
//       onChanged: (key, value) => sound.setGlobalParam(key, value)
//       onReset: sound.applyGlobalParams({})
//   }
Column {
    id: panel

    property var values: ({})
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
            onClicked: panel.reset()
        }
    }

    Repeater {
        model: TuningParams.keys
        delegate: RowLayout {
            id: row

            required property string modelData
            readonly property real value: TuningParams.valueOf(panel.values, modelData)

            objectName: "tuningRow_" + modelData
            width: panel.width
            spacing: 0

            Text {
                // Broken only between words; a word too wide for the column
                // sets the label smaller (LabelFit).
                readonly property var fit: LabelFit.fit(TuningParams.label(Texts.language, row.modelData),
                                                        Theme.bodyMedium, 84)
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
                onMoved: panel.changed(row.modelData, TuningParams.fromSlider(row.modelData, position))
                // Re-applied whenever the given value changes, also after a drag.
                Binding on value { value: TuningParams.toSlider(row.modelData, row.value) }
            }
            Text {
                objectName: "valueText"
                Layout.preferredWidth: 64
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignRight
                text: TuningParams.format(row.modelData, row.value)
                font: Theme.bodyMedium
                color: Theme.contentOnSurface
            }
        }
    }
}
