import QtQuick
import QtQuick.Controls
import Murmel

// Stands in for the main screen until it exists.
Item {
    Label {
        anchors.centerIn: parent
        text: Texts.exploreHint
        font.pixelSize: 18
    }
}
