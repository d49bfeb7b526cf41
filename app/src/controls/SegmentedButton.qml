import QtQuick
import QtQuick.Templates as T

// A Material 3 single-choice segmented button. `segments` lists
// { value, iconName, text }; exactly one segment, the one whose value equals
// `selectedValue`, is selected. Choosing another emits `chosen(value)`;
// the owner sets `selectedValue`.
//
//   SegmentedButton {
//       segments: [{ value: false, iconName: Icons.loop, text: Texts.loopMode }, ...]
//       selectedValue: openEvolution
//       onChosen: (value) => openEvolution = value
//   }
Row {
    id: root

    property var segments: []
    property var selectedValue
    property real iconSize: 18
    signal chosen(var value)

    height: 40

    Repeater {
        model: root.segments
        delegate: T.Button {
            id: segment

            required property var modelData
            required property int index
            readonly property bool selected: modelData.value === root.selectedValue
            readonly property bool first: index === 0
            readonly property bool last: index === root.segments.length - 1

            objectName: "segment" + index
            height: root.height
            // Whole pixels, so that the outline and dividers land on pixels.
            implicitWidth: Math.ceil(Math.max(96, implicitContentWidth + leftPadding + rightPadding))
            leftPadding: 12
            rightPadding: 12
            hoverEnabled: true
            checkable: false
            font: Theme.labelLarge
            text: modelData.text
            onClicked: if (!selected) root.chosen(modelData.value)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            FocusRing { controlRadius: height / 2 }

            contentItem: Row {
                spacing: 8
                Icon {
                    name: segment.selected ? Icons.check : (segment.modelData.iconName || "")
                    visible: name !== ""
                    size: root.iconSize
                    anchors.verticalCenter: parent.verticalCenter
                    color: label.color
                }
                Text {
                    id: label
                    text: segment.text
                    font: segment.font
                    anchors.verticalCenter: parent.verticalCenter
                    color: segment.selected ? Theme.contentOnSecondaryContainer : Theme.contentOnSurface
                }
            }

            // Outer corners fully rounded, inner ones square; neighbours share one outline.
            background: Item {
                clip: true
                Rectangle {
                    // The pill reaches past the inner edges, where the clip cuts it square;
                    // x is not mirrored with the row, so right to left swaps the sides.
                    readonly property real startOverhang: segment.first ? 0 : parent.height
                    readonly property real endOverhang: segment.last ? 0 : parent.height
                    x: segment.mirrored ? -endOverhang : -startOverhang
                    width: parent.width + startOverhang + endOverhang
                    height: parent.height
                    radius: height / 2
                    color: segment.selected ? Theme.secondaryContainer : "transparent"
                    border.width: 1
                    border.color: Theme.outline
                    StateLayer {
                        control: segment
                        radius: parent.radius
                        color: segment.selected ? Theme.contentOnSecondaryContainer : Theme.contentOnSurface
                    }
                }
                Rectangle {
                    visible: !segment.last
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: Theme.outline
                }
            }
        }
    }
}
