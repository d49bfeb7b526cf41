import QtQuick
import Murmel

// An indeterminate circular progress indicator: a three-quarter arc in the
// primary colour turning once a second while `running`, drawn afresh and
// antialiased at each point of its turn (ProgressArc).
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

    ProgressArc {
        objectName: "progressArc"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        color: root.color
        strokeWidth: root.strokeWidth
        NumberAnimation on angle {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.running
        }
    }
}
