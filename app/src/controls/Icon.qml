import QtQuick
import Murmel

// One Material icon: `name` is a file from Icons ("outlined/palette"), drawn
// in `color` at `size`. An icon that points a way (Icons.directional) is
// mirrored right to left.
//
//   Icon { name: Icons.menu; size: 24; color: Theme.contentOnSurfaceVariant }
SvgIcon {
    property string name
    property real size: 24

    source: name !== "" ? "qrc:/Murmel/icons/" + name + ".svg" : ""
    color: Theme.contentOnSurface
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    readonly property bool mirrored: LayoutMirroring.enabled && Icons.directional.indexOf(name) >= 0
    transform: Scale { origin.x: width / 2; xScale: mirrored ? -1 : 1 }
}
