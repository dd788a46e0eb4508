#!/usr/bin/env bash
# tools/layer-includes.sh [ROOT]: every include of a file of Source/ or Gui/
# into a higher layer, by the layer order of ROOT/docs/design.md (the table
# under "### Layer order"; a file belongs to the longest folder or file the
# table names). One line per include, "FILE<TAB>INCLUDED<TAB>FROM<TAB>TO"
# with FROM and TO the table's entries, then "upward includes: N".
# A quoted include is found beside its file, then under Source/, then under
# Gui/, as the build finds it; one that is found nowhere is not counted.
# Exits 2 when the page has no layer order.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
page=docs/design.md
[ -f "$page" ] || { echo "layer-includes: no $page under $root" >&2; exit 2; }

find Source Gui -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | LC_ALL=C sort \
  | LC_ALL=C awk -v page="$page" '
function EntryOf(path,   best, e) {
    best = ""
    for (e in layerOf)
        if ((path == e || index(path, e "/") == 1) && length(e) > length(best))
            best = e
    return best
}
function Found(path) { return path in known }
FILENAME == page {
    if ($0 ~ /^#/) {
        inOrder = ($0 ~ /^### Layer order/)
        next
    }
    if (inOrder && $0 ~ /^\|[ ]*[0-9]+[ ]*\|/) {
        split($0, cells, "|")
        layer = cells[2] + 0
        text = cells[3]
        while (match(text, /`[^`]+`/)) {
            layerOf[substr(text, RSTART + 1, RLENGTH - 2)] = layer
            ++entries
            text = substr(text, RSTART + RLENGTH)
        }
    }
    next
}
{
    list[++count] = $0
    known[$0] = 1
}
END {
    if (entries == 0) {
        print "layer-includes: no layer order in " page > "/dev/stderr"
        exit 2
    }
    total = 0
    for (i = 1; i <= count; ++i) {
        file = list[i]
        from = EntryOf(file)
        if (from == "")
            continue
        dir = file
        sub(/\/[^\/]*$/, "", dir)
        while ((getline line < file) > 0) {
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*"/)
                continue
            included = line
            sub(/^[^"]*"/, "", included)
            sub(/".*$/, "", included)
            if (Found(dir "/" included))
                target = dir "/" included
            else if (Found("Source/" included))
                target = "Source/" included
            else if (Found("Gui/" included))
                target = "Gui/" included
            else
                continue
            to = EntryOf(target)
            if (to != "" && layerOf[to] > layerOf[from]) {
                printf "%s\t%s\t%s\t%s\n", file, included, from, to
                ++total
            }
        }
        close(file)
    }
    printf "upward includes: %d\n", total
}' "$page" -
