#!/usr/bin/env bash
# Makes po/pressmark.pot afresh from the C++ sources (every tr("...") and tr("one", "many", n)),
# the browser page's toasts and the scene files, then brings every po/<lang>.po up to it (new
# texts arrive untranslated, changed ones fuzzy: the catalog tests fail until a translator has
# seen them).
#   po/update_pot.sh [BUILD_DIR]     (the folder holding pressmark-scene-texts; build/default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/default}
pot=${POT_OUT:-$root/po/pressmark.pot}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$root"
git ls-files 'app/*.cpp' 'app/*.hpp' 'core/*.cpp' 'engine/*.cpp' 'platform/*.cpp' 2>/dev/null |
  grep -v '^app/sim/' | sort > "$tmp/files" || find app core engine platform -name '*.cpp' | sort > "$tmp/files"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr:1,1t --keyword=tr:1,2,3t --keyword=translatable \
  --no-wrap --sort-by-file --omit-header -f "$tmp/files" -o "$tmp/code.pot"
# The browser page's helpers hand their toasts to the module as English texts to translate.
git ls-files 'platform/web/js/*.js' 2>/dev/null | sort > "$tmp/js" || find platform/web/js -name '*.js' | sort > "$tmp/js"
xgettext --from-code=UTF-8 --language=JavaScript --keyword= --keyword=toast:1 \
  --no-wrap --sort-by-file --omit-header -f "$tmp/js" -o "$tmp/js.pot"
"$build/po/pressmark-scene-texts" "$root/assets" > "$tmp/scene.pot"
msgcat --no-wrap --use-first "$tmp/scene.pot" $( [[ -s $tmp/code.pot ]] && echo "$tmp/code.pot") \
  $( [[ -s $tmp/js.pot ]] && echo "$tmp/js.pot") > "$tmp/all.pot"
cp "$tmp/all.pot" "$pot"
if [[ -z ${POT_OUT:-} ]]; then
  while read -r lang; do
    [[ $lang =~ ^[a-z] ]] || continue
    msgmerge --quiet --no-wrap --update --backup=none "po/$lang.po" "$pot"
  done < po/LINGUAS
fi
