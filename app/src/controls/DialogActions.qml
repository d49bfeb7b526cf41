import QtQuick

// The action row at the end of a dialog: buttons aligned to the end edge.
Item {
    default property alias buttons: row.data
    LayoutMirroring.enabled: Texts.rightToLeft
    LayoutMirroring.childrenInherit: true
    implicitHeight: row.implicitHeight + 24
    implicitWidth: row.implicitWidth + 48
    Row {
        id: row
        spacing: 8
        anchors.right: parent.right
        anchors.rightMargin: 24
        anchors.top: parent.top
        anchors.topMargin: 4
    }
}
