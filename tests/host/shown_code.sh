#!/bin/sh
# Checks that the blocks of C in the README and docs/ are exactly the regions of examples/*.c, which the build compiles,
# that are marked for them: the lines between "/* Shown in PAGE. */" and "/* End of what PAGE shows. */", less the
# indentation of the first.
#
#   shown_code.sh SOURCE_FOLDER
set -eu
cd "$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The regions, as files named by their page and their program.
for source in examples/*.c; do
  sed -n 's|^ */\* Shown in \([^ ]*\)\. \*/$|\1|p' "$source" | while read -r page; do
    region=$work/$(printf '%s' "$page" | tr / _)@$(basename "$source")
    sed -n "\\|/\\* Shown in $page\\. \\*/|,\\|/\\* End of what $page shows\\. \\*/|p" "$source" | sed '1d;$d' >"$region"
    sed -i "s/^$(sed -n '1s/^\( *\).*/\1/p' "$region")//" "$region"
  done
done

status=0
for page in README.md docs/*.md docs/*/*.md; do
  key=$(printf '%s' "$page" | tr / _)
  mkdir "$work/blocks"
  awk -v prefix="$work/blocks/" '/^```c$/ { inside = 1; n++; next } /^```/ { inside = 0; next } inside { print > (prefix n) }' \
    "$page"
  for block in "$work"/blocks/*; do
    [ -e "$block" ] || continue
    found=
    for region in "$work/$key"@*; do
      [ -e "$region" ] && cmp -s "$block" "$region" && found=1 && touch "$region.shown"
    done
    if [ -z "$found" ]; then
      printf '%s shows C that no program in examples/ marks as shown there:\n' "$page" >&2
      cat "$block" >&2
      status=1
    fi
  done
  rm -r "$work/blocks"
done

for region in "$work"/*@*.c; do
  [ -e "$region" ] || continue
  if [ ! -e "$region.shown" ]; then
    printf 'the region of examples/%s that is marked for %s is not shown there\n' "${region##*@}" \
      "$(basename "${region%@*}")" >&2
    status=1
  fi
done
exit $status
