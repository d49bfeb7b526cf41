import QtQuick
import QtQuick.Templates as T
import Murmel

// One dense row of the scheme selector: a leading sparkle (in the primary
// colour when `selected`), the scheme's name, and a check mark of size 18
// at the end of the selected row.
T.ItemDelegate {
    id: row

    property bool selected: false

    implicitHeight: 40
    leftPadding: 16
    rightPadding: 16
    font: Theme.bodyLarge
    hoverEnabled: true
    // A row of a sheet, not of a list view: Tab reaches it.
    focusPolicy: Qt.StrongFocus
    // Enter activates the focused control as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Icon {
            id: sparkle
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            name: Icons.autoAwesome
            size: 24
            color: row.selected ? Theme.primary : Theme.contentOnSurfaceVariant
        }
        Text {
            anchors.left: sparkle.right
            anchors.leftMargin: 16
            anchors.right: check.left
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            text: row.text
            font: row.font
            color: Theme.contentOnSurface
            elide: Text.ElideRight
        }
        Icon {
            id: check
            objectName: "checkMark"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.selected
            name: Icons.check
            size: 18
            color: Theme.primary
        }
    }

    background: Rectangle {
        radius: Theme.shapeMedium
        color: "transparent"
        StateLayer { control: row; radius: parent.radius; color: Theme.contentOnSurface }
    }

    // In a scrolling sheet, the keyboard's row scrolls into view (its ring is inside it).
    KeepInView.enabled: true

    FocusRing { controlRadius: Theme.shapeMedium; offset: -3 }
}
