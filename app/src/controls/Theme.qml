pragma Singleton
import QtQuick

// The application's Material 3 theme: the dark colour roles generated from
// the seed colour (ColorRoles, from app/theme/dark_scheme.json), the shape
// and type scales, and the opacities of state layers. Colour changes
// animate over `transitionDuration` (200 ms).
//
//   color: Theme.primary; radius: Theme.shapeMedium; font: Theme.titleMedium
ColorRoles {
    // Corner radii of the shape scale; a fully rounded shape uses height / 2.
    readonly property real shapeExtraSmall: 4
    readonly property real shapeSmall: 8
    readonly property real shapeMedium: 12
    readonly property real shapeLarge: 16
    readonly property real shapeExtraLarge: 28

    // Opacities of the state layer over a control, and of disabled parts.
    readonly property real hoverOpacity: 0.08
    readonly property real focusOpacity: 0.10
    readonly property real pressedOpacity: 0.10
    readonly property real draggedOpacity: 0.16
    readonly property real disabledContentOpacity: 0.38
    readonly property real disabledContainerOpacity: 0.12

    // The type scale.
    readonly property string fontFamily: "Noto Sans"
    readonly property font displaySmall: Qt.font({ family: fontFamily, pixelSize: 36, capitalization: Font.MixedCase })
    readonly property font headlineSmall: Qt.font({ family: fontFamily, pixelSize: 24, capitalization: Font.MixedCase })
    readonly property font titleLarge: Qt.font({ family: fontFamily, pixelSize: 22, capitalization: Font.MixedCase })
    readonly property font titleMedium: Qt.font({ family: fontFamily, pixelSize: 16, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font titleSmall: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font bodyLarge: Qt.font({ family: fontFamily, pixelSize: 16, capitalization: Font.MixedCase })
    readonly property font bodyMedium: Qt.font({ family: fontFamily, pixelSize: 14, capitalization: Font.MixedCase })
    readonly property font bodySmall: Qt.font({ family: fontFamily, pixelSize: 12, capitalization: Font.MixedCase })
    readonly property font labelLarge: Qt.font({ family: fontFamily, pixelSize: 14, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font labelMedium: Qt.font({ family: fontFamily, pixelSize: 12, weight: Font.Medium, capitalization: Font.MixedCase })
    readonly property font labelSmall: Qt.font({ family: fontFamily, pixelSize: 11, weight: Font.Medium, capitalization: Font.MixedCase })

    // Motion.
    readonly property int shortDuration: 150
    readonly property int mediumDuration: 300

    // A colour at the given opacity, keeping its hue.
    function alpha(c, opacity) {
        return Qt.rgba(c.r, c.g, c.b, opacity)
    }
}
