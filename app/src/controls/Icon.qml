import QtQuick

// One icon of the icon font: `name` is a code point from Icons.
//
//   Icon { name: Icons.menu; size: 24; color: Theme.contentOnSurfaceVariant }
Text {
    property string name
    property real size: 24

    text: name
    color: Theme.contentOnSurface
    font.family: Icons.family
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
