import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Murmel

// One row of the favourites sheet: an equaliser icon, the name, the date
// line in size 11, the snapshot's tags as small chips that only show, and
// the four buttons. Share is enabled only for a snapshot with a recording.
ItemDelegate {
    id: row

    required property string snapshotId
    required property string name
    required property string dateLine
    required property var tags
    required property bool canShare
    signal editTagsRequested()
    signal playRequested()
    signal shareRequested()
    signal deleteRequested()

    objectName: "snapshotRow_" + snapshotId
    hoverEnabled: false
    down: false

    contentItem: RowLayout {
        spacing: 16
        Icon {
            name: Icons.graphicEq
            color: Theme.contentOnSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: Theme.contentOnSurface
            }
            Label {
                objectName: "snapshotDateLine"
                text: row.dateLine
                font.pixelSize: 11
                color: Theme.contentOnSurfaceVariant
            }
            Flow {
                Layout.fillWidth: true
                visible: row.tags.length > 0
                spacing: 4
                Repeater {
                    model: row.tags
                    delegate: Rectangle {
                        required property string modelData
                        implicitWidth: chipText.implicitWidth + 12
                        implicitHeight: chipText.implicitHeight + 4
                        radius: Theme.shapeSmall
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.outlineVariant
                        Label {
                            id: chipText
                            anchors.centerIn: parent
                            text: parent.modelData
                            font.pixelSize: 10
                            color: Theme.contentOnSurfaceVariant
                        }
                    }
                }
            }
        }
        RowLayout {
            spacing: 0
            RowButton {
                objectName: "editTagsButton"
                iconName: Icons.labelOutline
                toolTip: Texts.editTagsTooltip
                onClicked: row.editTagsRequested()
            }
            RowButton {
                objectName: "playButton"
                iconName: Icons.playArrow
                toolTip: Texts.playTooltip
                onClicked: row.playRequested()
            }
            RowButton {
                objectName: "shareButton"
                iconName: Icons.share
                toolTip: Texts.shareRecTooltip
                enabled: row.canShare
                onClicked: row.shareRequested()
            }
            RowButton {
                objectName: "deleteButton"
                iconName: Icons.deleteOutline
                toolTip: Texts.deleteTooltip
                onClicked: row.deleteRequested()
            }
        }
    }

    component RowButton: ToolButton {
        id: button
        property string iconName
        property string toolTip
        contentItem: Icon {
            name: button.iconName
            color: button.enabled ? Theme.contentOnSurfaceVariant
                                  : Theme.alpha(Theme.contentOnSurface, 0.38)
        }
        ToolTip.visible: hovered && toolTip !== ""
        ToolTip.text: toolTip
    }
}
