#!/bin/sh
# Renders the SVG sources of the program's pictures to the PNG and ICO files
# the resources name. Run from this folder after changing a drawing.
set -e
convert -background none -density 720 button2.svg -resize 2250x2250 ../image/button2.png
convert -background none -density 720 button3.svg -resize 2250x2250 ../image/button3.png
convert -background none logo.svg ../image/logo.png
convert -background none -density 300 icon.svg -define icon:auto-resize=64,48,32,16 ../logo.ico
