#!/usr/bin/env bash
# Each room played to its end (the autoplay player) with only the packs a browser loads before
# the title (boot, start and music) and the room's own pack in the asset folder, as a browser
# has them when the room opens: no file the game asks for is missing.
#   packs_complete.sh TIDYUP ASSET_DIR WORK_DIR
set -euo pipefail
tidyup=$1 assets=$(realpath "$2") work=$3
rm -rf "$work"
mkdir -p "$work"
declare -A level=([gym]=2 [garden]=3 [swimming]=4 [hall]=5 [bedroom]=6 [bathroom]=7
                  [kitchen]=8 [laundry]=9)
failed=0
for pack in "${!level[@]}"; do
    dir=$work/$pack
    mkdir -p "$dir"
    awk -F'\t' -v p="$pack" '$1 == "boot" || $1 == "start" || $1 == "music" || $1 == p {print $2}' "$assets/packs.txt" |
        while read -r f; do ln -s "$assets/$f" "$dir/$f"; done
    # The lists travel in the start pack.
    for list in packs.txt scenes.txt; do ln -s "$assets/$list" "$dir/$list"; done
    code=0
    "$tidyup" --headless --autoplay --level "${level[$pack]}" --seed 1 --assets "$dir" \
        --settings "$work/$pack-settings.txt" --log "$work/$pack.log" >/dev/null || code=$?
    if [ "$code" != 0 ] || grep -P '\terror\t' "$work/$pack.log" >/dev/null; then
        echo "FAIL: $pack (exit $code):"
        grep -P '\terror\t' "$work/$pack.log" | sort -u | head -n 20
        failed=1
    else
        echo "ok   $pack: played with the boot, start and music packs and its own"
    fi
done
exit $failed
