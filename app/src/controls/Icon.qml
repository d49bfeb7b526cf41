import QtQuick
import Murmel

// One Material icon: `name` is a file from Icons ("outlined/palette"), drawn
// in `color` at `size`.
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
}
