import QtQuick
import Murmel

// One paragraph of a list in an information dialog: a dimmed bullet "· ",
// the text, and a gap of 8 below. The bullet reads in the language's
// direction, so that its space lies between the dot and the text on either
// side.
Item {
    property alias text: body.text

    width: parent ? parent.width : implicitWidth
    implicitWidth: bullet.implicitWidth + body.implicitWidth
    implicitHeight: body.implicitHeight + 8

    Text {
        id: bullet
        objectName: "bullet"
        anchors.left: parent.left
        text: TextSource.withBaseDirection("· ", Texts.rightToLeft)
        font: Theme.bodyMedium
        color: Theme.alpha(Theme.contentOnSurface, 0.54)
    }
    Text {
        id: body
        anchors.left: bullet.right
        anchors.right: parent.right
        font: Theme.bodyMedium
        color: Theme.contentOnSurface
        wrapMode: Text.Wrap
    }
}
