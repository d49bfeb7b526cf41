#!/bin/sh
# Copies the icons named in icons.txt (style/name) and the package's licence
# from node_modules into this folder; run `npm install` here first. The
# copies are checked in, so that the build needs no network.
set -eu
cd "$(dirname "$0")"
package=node_modules/@material-design-icons/svg
cp "$package/LICENSE" LICENSE
while read -r icon; do
  [ -n "$icon" ] || continue
  mkdir -p "$(dirname "$icon")"
  cp "$package/$icon.svg" "$icon.svg"
done < icons.txt
