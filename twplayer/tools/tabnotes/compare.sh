#!/usr/bin/env bash
# Lists the tabs whose notes differ between two folders written by `tabnotes --out`, the most changed first:
#   compare.sh BEFORE_DIR AFTER_DIR
# Columns: events and notes before>after; "events differ": event lines (tick and notes) found in only one of
# the two runs; "pitches differ": the same with the ticks left out, so 0 there means only the timing moved;
# the read state before>after ("complete skipped=N" or "incomplete skipped=N"), or "same".
set -euo pipefail

if [[ $# -ne 2 || ! -d $1 || ! -d $2 ]]; then
    echo "usage: $0 BEFORE_DIR AFTER_DIR" >&2
    exit 2
fi
before=$1
after=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A block written by tabnotes: "file:", "read:", "events:" and "pitches:" lines, then one line per event.
event_lines() { tail -n +5 "$1"; }
pitch_lines() { tail -n +5 "$1" | sed 's/^[0-9]*://'; }
count_differing() { diff "$1" "$2" | grep -c '^[<>]' || true; }
field() { sed -n "3p" "$1" | awk -v key="$2" '{ for (i = 1; i < NF; ++i) if ($i == key ":") print $(i + 1) }'; }
read_state() { sed -n '2s/^read: //p' "$1"; }
read_change() {
    local old new
    old=$(read_state "$1")
    new=$(read_state "$2")
    if [[ $old == "$new" ]]; then echo same; else echo "$old>$new"; fi
}

total=0
changed=0
{
    while read -r name; do
        total=$((total + 1))
        old=$before/$name
        new=$after/$name
        if [[ ! -f $old || ! -f $new ]]; then
            changed=$((changed + 1))
            printf '%s\t%s\t%s\t%s\t%s\t%s\n' 999999 999999 "${name%.txt}" "-" "-" \
                "$([[ -f $old ]] && echo "only-in-before" || echo "only-in-after")"
            continue
        fi
        cmp -s "$old" "$new" && continue
        changed=$((changed + 1))
        event_lines "$old" >"$work/old-events"
        event_lines "$new" >"$work/new-events"
        pitch_lines "$old" >"$work/old-pitches"
        pitch_lines "$new" >"$work/new-pitches"
        printf '%s\t%s\t%s\t%s\t%s\t%s\n' \
            "$(count_differing "$work/old-pitches" "$work/new-pitches")" \
            "$(count_differing "$work/old-events" "$work/new-events")" \
            "${name%.txt}" \
            "$(field "$old" events)>$(field "$new" events)" \
            "$(field "$old" notes)>$(field "$new" notes)" \
            "$(read_change "$old" "$new")"
    done < <( (cd "$before" && ls -- *.txt; cd "$after" && ls -- *.txt) 2>/dev/null | sort -u)
    echo "$changed of $total files changed" >"$work/count"
} | sort -t$'\t' -k1,1nr -k2,2nr -k3,3 |
    awk -F'\t' 'BEGIN { OFS = "\t"; print "file", "events", "notes", "events-differ", "pitches-differ", "read" }
                { print $3, $4, $5, ($1 == 999999 ? "-" : $2), ($1 == 999999 ? "-" : $1), $6 }' |
    column -t -s$'\t'
cat "$work/count"
