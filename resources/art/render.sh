#!/bin/sh
# Renders the SVG sources of the program's pictures to the PNG and ICO files
# the resources name. Run from this folder after changing a drawing.
#
# Needs ImageMagick 6's convert with its own SVG renderer and the URW base
# fonts, which stand in for the drawings' Arial (on Debian 12: imagemagick,
# libmagickcore-6.q16-6-extra and gsfonts). The build does not need them: the
# rendered files are committed.
set -e

# PNG files without time stamps, so an unchanged drawing renders to the same
# bytes.
STILL="-strip -define png:exclude-chunks=date,time"

# The chooser's two buttons are shown at 300 x 300: that size for ordinary
# screens and an "@2x" file of 600 x 600, which the toolkit takes on screens
# of twice the pixel density. Opaque 8-bit colour decodes quickly when the
# program starts, and a screen gets the size it shows, without scaling. Both
# are drawn large (2250 x 2250) and scaled down, for smooth edges.
for name in button2 button3; do
    convert -background none -density 720 $name.svg -resize 300x300 $STILL "PNG24:../image/$name.png"
    convert -background none -density 720 $name.svg -resize 600x600 $STILL "PNG24:../image/$name@2x.png"
done
convert -background none logo.svg ../image/logo.png
convert -background none -density 300 icon.svg -define icon:auto-resize=64,48,32,16 ../logo.ico

# The dark theme's indicator images (32 x 32 with transparency) and its combo
# box arrow (15 x 17, indexed colour). The light theme uses its SVG files in
# ../image/rc directly.
for svg in rc/checkbox_*.svg; do
    name=$(basename "$svg" .svg)
    convert -background none -density 288 "$svg" -resize 32x32 "PNG32:../image/rc/$name.png"
done
convert -background none -density 288 rc/downarrow.svg -resize 15x17! "PNG8:../image/downarrow.png"
