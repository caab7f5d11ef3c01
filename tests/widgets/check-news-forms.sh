#!/usr/bin/env bash
# A news label's kind is typed in the forms: uic writes <property name="news"><enum>…</enum></property>
# through NewsLabel::setNews, and "spoken" through setSpoken, so the build refuses a misspelt kind,
# the old untyped string and a misspelt property name, while the same forms spelt right compile.
# The cases are small forms run through uic and the compiler, as the game's forms are. A property
# marked stdset="0" is set by name at run time (setProperty), where a misspelt kind fails silently,
# so the game's own forms are read too: none sets news or spoken that way.
# Usage: check-news-forms.sh UIC CXX SRC_DIR [compiler flags for Qt Widgets...]
set -euo pipefail
uic=$1 cxx=$2 src=$3
shift 3
flags=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A form of class NAME with a news label whose properties are the given lines, beside a click
# label of no news.
form() {
  cat <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>$1</class>
 <widget class="QWidget" name="$1">
  <widget class="dusk::NewsLabel" name="pdmglabel">
   $2
  </widget>
  <widget class="dusk::ClickLabel" name="Label4">
   <property name="news"><enum>dusk::NewsLabel::None</enum></property>
  </widget>
 </widget>
 <customwidgets>
  <customwidget><class>dusk::ClickLabel</class><extends>QLabel</extends><header>widgets/clicklabel.h</header></customwidget>
  <customwidget><class>dusk::NewsLabel</class><extends>QLabel</extends><header>widgets/newslabel.h</header></customwidget>
 </customwidgets>
</ui>
EOF
}

# Compiles the forms of the cases given as NAME|WORD|PROPERTIES in one file named after GROUP (the
# compiler reports every form's errors, each at its own header); what it said is in GROUP.log.
compile() {
  local group=$1 c name word properties
  shift
  : >"$work/$group.cpp"
  for c in "$@"; do
    IFS='|' read -r name word properties <<<"$c"
    form "$name" "$properties" >"$work/$name.ui"
    "$uic" "$work/$name.ui" -o "$work/ui_$name.h"
    printf '#include "ui_%s.h"\n' "$name" >>"$work/$group.cpp"
  done
  "$cxx" -std=c++20 -fPIC -fsyntax-only -I"$src" "${flags[@]}" "$work/$group.cpp" >"$work/$group.log" 2>&1
}

bad=0
# spelt right: the full name, the bare kind that uic qualifies with the label's class, the words
right=(
  'Full||<property name="news"><enum>dusk::NewsLabel::Change</enum></property>'
  'Bare||<property name="news"><enum>Each</enum></property>'
  'Words||<property name="spoken"><string>Your blow: %1</string></property>'
)
if compile right "${right[@]}"; then
  echo "ok: the forms spelt right compile"
else
  echo "FAIL: the forms spelt right do not compile:"
  cat "$work/right.log"
  bad=1
fi

# misspelt: each stops the build, the compiler naming the word that is wrong in that form
wrong=(
  'Kind|Chnage|<property name="news"><enum>dusk::NewsLabel::Chnage</enum></property>'
  'BareKind|Eech|<property name="news"><enum>Eech</enum></property>'
  'Untyped|News|<property name="news"><string>change</string></property>'
  'Property|setNevs|<property name="nevs"><enum>dusk::NewsLabel::Change</enum></property>'
  'Spoken|setSpokn|<property name="spokn"><string>Your blow: %1</string></property>'
)
if compile wrong "${wrong[@]}"; then
  echo "FAIL: the misspelt forms compile"
  bad=1
fi
for c in "${wrong[@]}"; do
  IFS='|' read -r name word properties <<<"$c"
  if grep -qE "ui_$name\.h:[0-9]+:[0-9]+: error: .*$word" "$work/wrong.log"; then
    echo "ok: $name is refused ($word)"
  else
    echo "FAIL: $name is not refused for $word: $properties"
    bad=1
  fi
done
if [[ $bad -ne 0 ]]; then cat "$work/wrong.log"; fi

# the game's forms: news and spoken are set through their setters, and news by its enum value
forms=$(grep -HnE '<property name="(news|spoken)"' "$src"/*/*.ui |
  grep -vE '<property name="news"><enum>|<property name="spoken"><string>' || true)
if [[ -n $forms ]]; then
  echo "FAIL: set news and spoken without stdset=\"0\", news as <enum>dusk::NewsLabel::KIND</enum>:"
  echo "$forms"
  bad=1
else
  echo "ok: the game's forms set news and spoken through their setters"
fi
exit $bad
