import QtQuick
import QtQuick.Layouts
import Murmel

// One row of the favourites sheet: an equaliser icon, the name, the date
// line in size 11, the snapshot's tags as small chips that only show, and
// the four buttons. Share is enabled only for a snapshot with a recording.
Item {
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

    required property int index

    // Shown whole in the list when one of its buttons takes the keyboard.
    KeepInView.enabled: true

    readonly property var _buttons: [editTagsButton, playButton, shareButton, deleteButton]
    // The buttons that take the keyboard, in reading order.
    function keyboardButtons() { return _buttons.filter(button => button.enabled) }
    // The one of the four buttons that holds the list's focus, by name, or "".
    readonly property string focusedButton: _buttons.filter(button => button.focus)
        .map(button => button.objectName)[0] || ""
    // The button of that name, or when it is disabled the nearest enabled
    // one after it (before it, at the end).
    function buttonNear(name) {
        const at = _buttons.findIndex(button => button.objectName === name)
        const after = _buttons.slice(Math.max(0, at)).filter(button => button.enabled)
        const enabled = keyboardButtons()
        return after.length > 0 ? after[0] : enabled[enabled.length - 1]
    }
    // Gives the list's focus to the button of that name (or the nearest
    // enabled one); the keyboard too, for `reason`, when one is given.
    function focusButton(name, reason) {
        const button = buttonNear(name)
        if (reason === undefined) button.focus = true
        else button.forceActiveFocus(reason)
    }
    implicitHeight: Math.max(56, content.implicitHeight + 16)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 16
        Icon {
            name: Icons.graphicEq
            color: Theme.contentOnSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                // At the start of the row in either direction, like the date line.
                horizontalAlignment: Text.AlignLeft
                text: row.name
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: Theme.contentOnSurface
            }
            Text {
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
                        // Whole pixels, so that the outline lands on pixels.
                        implicitWidth: Math.ceil(chipText.implicitWidth) + 12
                        implicitHeight: Math.ceil(chipText.implicitHeight) + 4
                        radius: Theme.shapeSmall
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.outlineVariant
                        Text {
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
        // Tab does not reach the buttons by itself: the list leads the
        // keyboard through its rows in their order (FavoritesSheet).
        RowLayout {
            spacing: 0
            IconButton {
                id: editTagsButton
                objectName: "editTagsButton"
                focusPolicy: Qt.ClickFocus
                iconName: Icons.labelOutline
                toolTip: Texts.editTagsTooltip
                onClicked: row.editTagsRequested()
            }
            IconButton {
                id: playButton
                objectName: "playButton"
                focusPolicy: Qt.ClickFocus
                iconName: Icons.playArrow
                toolTip: Texts.playTooltip
                onClicked: row.playRequested()
            }
            ToolTipHolder {
                button: shareButton
                IconButton {
                    id: shareButton
                    objectName: "shareButton"
                    focusPolicy: Qt.ClickFocus
                    anchors.fill: parent
                    iconName: Icons.share
                    toolTip: Texts.shareRecTooltip
                    enabled: row.canShare
                    onClicked: row.shareRequested()
                }
            }
            IconButton {
                id: deleteButton
                objectName: "deleteButton"
                focusPolicy: Qt.ClickFocus
                iconName: Icons.deleteOutline
                toolTip: Texts.deleteTooltip
                onClicked: row.deleteRequested()
            }
        }
    }
}
