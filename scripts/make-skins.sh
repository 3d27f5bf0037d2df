#!/bin/sh
# Draws the skin images into img/ (or the folder given as the first argument).
# Needs ImageMagick 6 ("convert"), the DejaVu fonts and, for the world map, the
# public-domain earth image of Debian's xplanet-images package.
# The outputs are committed; rerun this only to change the art.
#
# Style: 15 x 15 and 16 x 16 buttons are a rounded grey plate with a light glyph;
# their mouse-over twin is the same glyph, dark on the highlight colour. Corners
# stay transparent so the owner's background shows through.
set -e
cd "$(dirname "$0")/.."
OUT=${1:-img}
EARTH=${EARTH:-/usr/share/xplanet/images/earth.jpg}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

FONT=DejaVu-Sans-Bold
PLATE='rgb(100,100,100)'
GLYPH='rgb(230,230,230)'
HOT='rgb(240,170,30)'
HOTGLYPH='rgb(35,35,35)'

# Writes a file without time stamps, so a rerun changes nothing when the art did not.
save() {  # save <in> <out> [PNG32|PNG24]
  convert "$1" -strip -define png:exclude-chunks=date,time "${3:-PNG32}:$2"
}

# ---- glyphs: <colour> <in> <out>; drawn on a 15 x 15 grid (centre 7,7) ----
g_popup() { convert "$2" -fill "$1" -stroke none -draw 'polygon 3,5 11,5 7,10' "$3"; }
g_folder() {
  convert "$2" -fill "$1" -stroke none -draw 'rectangle 2,3 6,4' -draw 'rectangle 2,5 12,11' "$3"
}
g_plus() { convert "$2" -fill "$1" -stroke none -draw 'rectangle 3,6 11,8' -draw 'rectangle 6,3 8,11' "$3"; }
g_minus() { convert "$2" -fill "$1" -stroke none -draw 'rectangle 3,6 11,8' "$3"; }
g_bulb() {
  convert "$2" -fill "$1" -stroke none -draw 'circle 7,6 7,2' -draw 'rectangle 5,9 9,10' \
    -draw 'rectangle 6,12 8,12' "$3"
}
g_import() {
  convert "$2" -fill "$1" -stroke none -draw 'rectangle 6,2 8,6' -draw 'polygon 3,6 11,6 7,10' \
    -draw 'rectangle 2,12 12,12' -draw 'rectangle 2,10 2,12' -draw 'rectangle 12,10 12,12' "$3"
}
g_check() {
  convert "$2" -fill none -stroke "$1" -strokewidth 2 -draw 'polyline 3,7 6,10 11,4' "$3"
}
g_dot() { convert "$2" -fill "$1" -stroke none -draw 'circle 7,7 7,3' "$3"; }
g_bars() {
  convert "$2" -fill "$1" -stroke none -draw 'rectangle 3,4 11,4' -draw 'rectangle 3,7 11,7' \
    -draw 'rectangle 3,10 11,10' "$3"
}
g_area() {
  convert "$2" -fill "$1" -stroke none \
    -draw 'rectangle 2,2 5,2' -draw 'rectangle 2,2 2,5' -draw 'rectangle 9,2 12,2' -draw 'rectangle 12,2 12,5' \
    -draw 'rectangle 2,12 5,12' -draw 'rectangle 2,9 2,12' -draw 'rectangle 9,12 12,12' -draw 'rectangle 12,9 12,12' \
    -draw 'rectangle 5,5 9,9' "$3"
}
g_texture() {
  convert "$2" -fill "$1" -stroke none -draw 'rectangle 3,3 6,6' -draw 'rectangle 8,8 11,11' \
    -fill none -stroke "$1" -strokewidth 1 -draw 'rectangle 3,3 11,11' "$3"
}
g_picture() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'rectangle 2,3 12,11' \
    -fill "$1" -stroke none -draw 'polygon 3,10 6,6 8,8 10,5 11,7 11,10' -draw 'circle 5,5 5,4' "$3"
}
g_cube() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 \
    -draw 'polygon 7,2 12,4.5 12,10 7,12.5 2,10 2,4.5' \
    -draw 'polyline 2,4.5 7,7 12,4.5' -draw 'line 7,7 7,12.5' "$3"
}
g_mask() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'circle 7,7 7,2' \
    -fill "$1" -stroke none -draw 'path "M 7,2 A 5,5 0 0,0 7,12 Z"' "$3"
}
g_target() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'circle 7,7 7,3' \
    -draw 'line 7,0 7,4' -draw 'line 7,10 7,14' -draw 'line 0,7 4,7' -draw 'line 10,7 14,7' \
    -fill "$1" -stroke none -draw 'rectangle 7,7 7,7' "$3"
}
g_pencil() {
  convert "$2" -fill "$1" -stroke none -draw 'polygon 5,12 3,12 3,10 10,3 12,5' \
    -draw 'polygon 11,2 13,4 12,5 10,3' "$3"
}

# ---- 16 x 16 projection glyphs (centre 7.5,7.5) ----
g_sphere() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'circle 7.5,7.5 7.5,2' \
    -draw 'ellipse 7.5,7.5 2.5,5.5 0,360' -draw 'line 2,7.5 13,7.5' "$3"
}
g_rect() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'rectangle 2,4 13,11' \
    -draw 'line 7.5,4 7.5,11' -draw 'line 2,7.5 13,7.5' "$3"
}
g_cyl() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'ellipse 7.5,4 5,1.5 0,360' \
    -draw 'line 2.5,4 2.5,11.5' -draw 'line 12.5,4 12.5,11.5' -draw 'ellipse 7.5,11.5 5,1.5 0,180' "$3"
}
g_ang() {
  convert "$2" -fill none -stroke "$1" -strokewidth 1 -draw 'circle 7.5,7.5 7.5,2' \
    -draw 'circle 7.5,7.5 7.5,5' -fill "$1" -stroke none -draw 'circle 7.5,7.5 7.5,6.5' "$3"
}

plate() {  # plate <size> <colour> <out>
  n=$(($1 - 1))
  convert -size "$1x$1" xc:none -fill "$2" -stroke none -draw "roundrectangle 0,0 $n,$n 3,3" "$3"
}

# button <size> <name> <glyph> <normal|mo|both>
button() {
  if [ "$4" != mo ]; then
    plate "$1" "$PLATE" "$TMP/p.png"
    "$3" "$GLYPH" "$TMP/p.png" "$TMP/g.png"
    save "$TMP/g.png" "$OUT/$2.png"
  fi
  if [ "$4" != normal ]; then
    plate "$1" "$HOT" "$TMP/p.png"
    "$3" "$HOTGLYPH" "$TMP/p.png" "$TMP/g.png"
    save "$TMP/g.png" "$OUT/$2_mo.png"
  fi
}

button 15 popupbutton g_popup both
button 15 filebutton g_folder both
button 15 lbuttonauto g_bulb normal
button 15 butimport g_import mo
button 15 apply g_check mo
button 15 setbutton g_dot normal
button 15 no1 g_bars both
button 15 but_autoarea g_area mo
button 15 but_autotexturesize g_texture mo
button 15 but_generateicon g_picture mo
button 15 but_generateobject g_cube mo
button 15 but_generatemask g_mask mo
button 15 but_plus g_plus both
button 15 but_minus g_minus both
button 15 but_calibrate g_target both
button 15 bedit_val g_pencil both
button 16 map_sphere g_sphere both
button 16 map_rect g_rect both
button 16 map_cyl g_cyl normal
button 16 map_ang g_ang normal

# Check boxes: a dark well with a light rim; the state mark inside.
well() {
  convert -size 15x15 xc:none -fill 'rgb(48,48,48)' -stroke 'rgb(175,175,175)' -strokewidth 1 \
    -draw 'roundrectangle 1,1 13,13 2,2' "$1"
}
well "$TMP/w.png"; save "$TMP/w.png" "$OUT/cboxoff.png"
g_check "$HOT" "$TMP/w.png" "$TMP/c.png"; save "$TMP/c.png" "$OUT/cboxon.png"
convert "$TMP/w.png" -fill 'rgb(235,95,80)' -stroke none -draw 'rectangle 4,6 10,8' "$TMP/c.png"
save "$TMP/c.png" "$OUT/cboxneg.png"
convert "$TMP/w.png" -fill 'rgb(120,205,110)' -stroke none -draw 'rectangle 4,6 10,8' \
  -draw 'rectangle 6,4 8,10' "$TMP/c.png"
save "$TMP/c.png" "$OUT/cboxpos.png"

# OK and Cancel: 36 x 18 plates with their word.
textbutton() {  # textbutton <name> <word>
  convert -size 36x18 xc:none -fill "$PLATE" -draw 'roundrectangle 0,0 35,17 4,4' \
    -fill "$GLYPH" -font "$FONT" -pointsize 9 -gravity center -annotate +0+0 "$2" "$TMP/t.png"
  save "$TMP/t.png" "$OUT/$1.png"
  convert -size 36x18 xc:none -fill "$HOT" -draw 'roundrectangle 0,0 35,17 4,4' \
    -fill "$HOTGLYPH" -font "$FONT" -pointsize 9 -gravity center -annotate +0+0 "$2" "$TMP/t.png"
  save "$TMP/t.png" "$OUT/$1_mo.png"
}
textbutton butok OK
textbutton butcancel Cancel

# DMX output switch, 56 x 22: off is a grey pill with the knob left, on a green
# pill with the knob right; hovering rims either in the highlight colour.
dmx() {  # dmx <out> <fill> <rim> <knob x> <text x> <text colour>
  convert -size 56x22 xc:none -fill "$2" -stroke "$3" -strokewidth 1 \
    -draw 'roundrectangle 0.5,0.5 55.5,21.5 10,10' \
    -fill 'rgb(225,225,225)' -stroke none -draw "circle $4,11 $4,4" \
    -fill "$6" -font "$FONT" -pointsize 9 -gravity west -annotate "+$5+0" DMX "$TMP/d.png"
  save "$TMP/d.png" "$OUT/$1.png"
}
dmx dmx_off 'rgb(90,90,90)' 'rgb(130,130,130)' 11 22 'rgb(200,200,200)'
dmx dmx_off_mo 'rgb(90,90,90)' "$HOT" 11 22 'rgb(240,240,240)'
dmx dmx_on 'rgb(55,145,70)' 'rgb(85,175,95)' 44 8 'rgb(245,245,245)'
dmx dmx_on_mo 'rgb(55,145,70)' "$HOT" 44 8 'rgb(255,255,255)'

# The world map: equirectangular, -180..180 left to right, north up.
convert "$EARTH" -resize 1024x512! -strip -quality 90 "$OUT/earthmap.jpg"

# GEO tab: a small world map in a light frame.
convert "$EARTH" -resize 20x10! "$TMP/m.png"
convert -size 24x16 xc:none -fill 'rgb(200,200,200)' -draw 'rectangle 1,2 22,13' \
  "$TMP/m.png" -geometry +2+3 -composite "$TMP/geo.png"
save "$TMP/geo.png" "$OUT/geobg.png"

# Overlay for generated icons: black reads as transparent; a bright frame and a
# small light mark in the lower right corner.
convert -size 128x128 xc:black -fill none -stroke 'rgb(235,235,235)' -strokewidth 2 \
  -draw 'roundrectangle 4,4 123,123 10,10' \
  -fill "$HOT" -stroke none -draw 'circle 108,108 108,102' \
  -stroke "$HOT" -strokewidth 2 \
  -draw 'line 108,96 108,99' -draw 'line 108,117 108,120' -draw 'line 96,108 99,108' -draw 'line 117,108 120,108' \
  -draw 'line 99.5,99.5 101.5,101.5' -draw 'line 114.5,114.5 116.5,116.5' \
  -draw 'line 99.5,116.5 101.5,114.5' -draw 'line 114.5,101.5 116.5,99.5' "$TMP/o.png"
save "$TMP/o.png" "$OUT/BWRIGHTThumb.png" PNG24

# Window icon: a lamp head throwing a warm beam, on a dark rounded square.
convert -size 64x64 xc:none -fill 'rgb(40,40,40)' -stroke 'rgb(90,90,90)' -strokewidth 2 \
  -draw 'roundrectangle 1,1 62,62 10,10' \
  -stroke none -fill 'rgba(240,170,30,0.45)' -draw 'polygon 24,22 40,22 54,56 10,56' \
  -fill 'rgba(255,220,140,0.7)' -draw 'polygon 27,22 37,22 44,56 20,56' \
  -fill 'rgb(210,210,210)' -draw 'roundrectangle 18,10 46,22 3,3' \
  -fill "$HOT" -draw 'rectangle 24,20 40,23' "$TMP/i.png"
save "$TMP/i.png" "$OUT/sample.png"

# About picture, 350 x 450: a dark title band, a light panel for the notices
# (drawn from y 110 to about 290) and fixtures throwing light below.
convert -size 350x450 gradient:'rgb(28,28,28)'-'rgb(62,62,62)' \
  -fill 'rgb(236,236,236)' -font "$FONT" -pointsize 30 -gravity northwest -annotate +20+22 'Lumavar' \
  -fill 'rgb(170,170,170)' -font DejaVu-Sans -pointsize 11 -annotate +22+66 'light-fixture editor for sIBL sets' \
  -fill "$HOT" -stroke none -draw 'rectangle 20,90 120,92' \
  -fill 'rgb(232,232,232)' -draw 'rectangle 0,100 349,300' \
  -fill 'rgb(205,205,205)' -draw 'rectangle 0,300 349,301' \
  -fill 'rgba(240,170,30,0.30)' -draw 'polygon 70,345 100,345 150,450 20,450' \
  -fill 'rgba(255,225,160,0.30)' -draw 'polygon 160,345 190,345 245,450 105,450' \
  -fill 'rgba(200,220,255,0.25)' -draw 'polygon 250,345 280,345 335,450 195,450' \
  -fill 'rgb(200,200,200)' -draw 'roundrectangle 60,330 110,347 3,3' \
  -draw 'roundrectangle 150,330 200,347 3,3' -draw 'roundrectangle 240,330 290,347 3,3' \
  -fill 'rgb(120,120,120)' -draw 'rectangle 40,322 310,325' "$TMP/a.png"
save "$TMP/a.png" "$OUT/about.png" PNG24

echo "skins written to $OUT"
