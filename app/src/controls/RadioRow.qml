import QtQuick
import QtQuick.Templates as T
import Murmel

// A list row with a leading radio mark and a label, 48 high. `checked` marks
// it as chosen, `highlighted` tints the row.
T.ItemDelegate {
    id: control

    implicitWidth: Math.ceil(implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 48
    leftPadding: 16
    rightPadding: 16
    font: Theme.bodyLarge
    hoverEnabled: true
    // A row of a dialog, not of a list view: Tab reaches it.
    focusPolicy: Qt.StrongFocus
    checkable: false
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 16
        Icon {
            name: control.checked ? Icons.radioChecked : Icons.radioUnchecked
            size: 24
            color: control.checked ? Theme.primary : Theme.contentOnSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: control.text
            font: control.font
            color: Theme.contentOnSurface
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: Theme.shapeMedium
        color: control.highlighted ? Theme.alpha(Theme.primary, 0.12) : "transparent"
        StateLayer { control: control; radius: parent.radius; color: Theme.contentOnSurface }
    }

    // In a scrolling list, the keyboard's row scrolls into view (its ring is inside it).
    KeepInView.enabled: true

    FocusRing { controlRadius: Theme.shapeMedium; offset: -3 }
}
