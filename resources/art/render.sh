#!/bin/sh
# Renders the SVG sources of the program's pictures to the PNG and ICO files
# the resources name. Run from this folder after changing a drawing.
set -e
convert -background none -density 720 button2.svg -resize 2250x2250 ../image/button2.png
convert -background none -density 720 button3.svg -resize 2250x2250 ../image/button3.png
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
