import QtQuick

// One entry of the information menu: an icon of size 20 in white at 60 %,
// a gap of 12 and the label. `value` names what the entry opens.
MaterialMenuItem {
    property string value
    iconSize: 20
    iconColor: Qt.rgba(1, 1, 1, 0.6)
}
