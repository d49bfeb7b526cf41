// Computes the application's colour roles: the dark tonal-spot scheme that
// Material 3 derives from the seed colour, written as JSON on standard output.
// Run `npm ci && npm run generate` here after changing the seed; the build
// reads only the checked-in dark_scheme.json.
import {
  argbFromHex,
  Hct,
  hexFromArgb,
  MaterialDynamicColors,
  SchemeTonalSpot,
} from "@material/material-color-utilities";

const seed = "#1A1A2E";
const isDark = true;
const contrastLevel = 0.0;

// The roles of a Material 3 colour scheme, in the order they are written.
const roles = [
  "primary", "onPrimary", "primaryContainer", "onPrimaryContainer", "inversePrimary",
  "secondary", "onSecondary", "secondaryContainer", "onSecondaryContainer",
  "tertiary", "onTertiary", "tertiaryContainer", "onTertiaryContainer",
  "error", "onError", "errorContainer", "onErrorContainer",
  "background", "onBackground",
  "surface", "surfaceDim", "surfaceBright", "surfaceContainerLowest", "surfaceContainerLow",
  "surfaceContainer", "surfaceContainerHigh", "surfaceContainerHighest", "onSurface",
  "surfaceVariant", "onSurfaceVariant", "inverseSurface", "inverseOnSurface",
  "outline", "outlineVariant", "shadow", "scrim", "surfaceTint",
];

const scheme = new SchemeTonalSpot(Hct.fromInt(argbFromHex(seed)), isDark, contrastLevel);
const colours = {};
for (const role of roles) {
  const argb = MaterialDynamicColors[role].getArgb(scheme) >>> 0;
  colours[role] = "#" + argb.toString(16).toUpperCase().padStart(8, "0");
}
const out = {
  generator: "@material/material-color-utilities 0.3.0, SchemeTonalSpot",
  seed: hexFromArgb(argbFromHex(seed)).toUpperCase(),
  dark: isDark,
  contrastLevel,
  roles: colours,
};
process.stdout.write(JSON.stringify(out, null, 2) + "\n");
