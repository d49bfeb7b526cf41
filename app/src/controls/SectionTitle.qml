import QtQuick

// A heading inside an information dialog: white, semi-bold, a gap of 6 below.
Item {
    property alias text: title.text

    width: parent ? parent.width : implicitWidth
    implicitWidth: title.implicitWidth
    implicitHeight: title.implicitHeight + 6

    Text {
        id: title
        width: parent.width
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: "white"
        wrapMode: Text.Wrap
    }
}
