pragma Singleton
import QtQuick

// Material Icons by name, as code points of the icon font that the module
// carries (fonts/MaterialIcons-Regular.ttf). Draw them with Icon.
QtObject {
    readonly property string family: _font.status === FontLoader.Ready ? _font.name : "Material Icons"
    readonly property FontLoader _font: FontLoader { source: "qrc:/Murmel/fonts/MaterialIcons-Regular.ttf" }

    readonly property string autoAwesome: "\ue65f"
    readonly property string autoFixHigh: "\ue663"
    readonly property string casino: "\ueb40"
    readonly property string check: "\ue5ca"
    readonly property string close: "\ue5cd"
    readonly property string copyright: "\ue90c"
    readonly property string deleteIcon: "\ue872"
    readonly property string deleteOutline: "\ue92e"
    readonly property string description: "\ue873"
    readonly property string edit: "\ue3c9"
    readonly property string favorite: "\ue87d"
    readonly property string favoriteBorder: "\ue87e"
    readonly property string fiberManualRecord: "\ue061"
    readonly property string graphicEq: "\ue1b8"
    readonly property string helpOutline: "\ue8fd"
    readonly property string infoOutline: "\ue88f"
    readonly property string labelOutline: "\ue893"
    readonly property string language: "\ue894"
    readonly property string loop: "\ue028"
    readonly property string mailOutline: "\ue0e1"
    readonly property string menu: "\ue5d2"
    readonly property string mic: "\ue029"
    readonly property string palette: "\ue40a"
    readonly property string pause: "\ue034"
    readonly property string playArrow: "\ue037"
    readonly property string radioChecked: "\ue837"
    readonly property string radioUnchecked: "\ue836"
    readonly property string restartAlt: "\uf053"
    readonly property string search: "\ue8b6"
    readonly property string share: "\ue80d"
    readonly property string shuffle: "\ue043"
    readonly property string trendingUp: "\ue8e5"
    readonly property string tune: "\ue429"
}
