import QtQuick
import QtQuick.Templates as T

// The scroll indicator of a dialog's or sheet's scrolling view: a thin bar
// at the view's end edge, as long as the part in view and where it lies,
// shown whenever the content is taller than the view (not only while it
// moves). MaterialDialog and BottomSheet put one on their `scrollView`.
T.ScrollIndicator {
    id: control

    property Flickable view

    parent: view
    z: 1
    orientation: Qt.Vertical
    x: parent ? (mirrored ? 0 : parent.width - width) : 0
    height: parent ? parent.height : 0
    padding: 2
    size: view ? view.visibleArea.heightRatio : 1
    position: view ? view.visibleArea.yPosition : 0
    active: true
    // Rounding can leave a view that holds all its content just below 1.
    visible: view !== null && view.visible && size < 0.999

    implicitWidth: implicitContentWidth + leftPadding + rightPadding

    contentItem: Rectangle {
        implicitWidth: 4
        implicitHeight: 4
        radius: 2
        color: Theme.alpha(Theme.contentOnSurfaceVariant, 0.6)
    }
}
