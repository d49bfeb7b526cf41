pragma Singleton
import QtQuick

// The Material icons the application draws, by name: files of the npm
// package @material-design-icons/svg in its filled, outlined and round
// styles, checked in under app/assets/icons (its LICENSE beside them) and
// carried by the module as qrc:/Murmel/icons/. Draw them with Icon.
QtObject {
    readonly property string autoAwesome: "filled/auto_awesome"
    readonly property string autoFixHigh: "filled/auto_fix_high"
    readonly property string casino: "filled/casino"
    readonly property string check: "filled/check"
    readonly property string copyright: "outlined/copyright"
    readonly property string deleteOutline: "outlined/delete"
    readonly property string description: "outlined/description"
    readonly property string favorite: "filled/favorite"
    readonly property string favoriteBorder: "outlined/favorite_border"
    readonly property string fiberManualRecord: "filled/fiber_manual_record"
    readonly property string graphicEq: "filled/graphic_eq"
    readonly property string helpOutline: "outlined/help_outline"
    readonly property string infoOutline: "outlined/info"
    readonly property string labelOutline: "outlined/label"
    readonly property string language: "outlined/language"
    readonly property string loop: "filled/loop"
    readonly property string mailOutline: "outlined/mail"
    readonly property string menu: "filled/menu"
    readonly property string palette: "outlined/palette"
    readonly property string playArrow: "round/play_arrow"
    readonly property string radioChecked: "filled/radio_button_checked"
    readonly property string radioUnchecked: "filled/radio_button_unchecked"
    readonly property string restartAlt: "filled/restart_alt"
    readonly property string search: "filled/search"
    readonly property string share: "filled/share"
    readonly property string trendingUp: "filled/trending_up"
    readonly property string tune: "filled/tune"

    // The icons that point a way, which right to left mirrors.
    readonly property var directional: [trendingUp]
}
