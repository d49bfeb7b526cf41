import QtQuick
import QtQuick.Shapes

// An indeterminate circular progress indicator: a quarter arc in the primary
// colour turning once a second while `running`.
//
//   CircularProgress { size: 20; strokeWidth: 2 }
Item {
    id: root

    property real size: 48
    property real strokeWidth: 4
    property color color: Theme.primary
    property bool running: visible

    implicitWidth: size
    implicitHeight: size

    Shape {
        id: arc
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: root.color
            strokeWidth: root.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: root.size / 2
                centerY: root.size / 2
                radiusX: (root.size - root.strokeWidth) / 2
                radiusY: radiusX
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.running
        }
    }
}
