#!/usr/bin/env bash
# Adjoin the selection under Wine, against the stand-in out of process, on selection.json (the current
# surface and eleven multiselected ones: four pairs, an adjoined pair, a triangle, a surface whose
# nearest partner pairs nearer).
#  - The system menu's "Adjoin the selection..." is below "Search report...", not greyed.
#  - Its dialog, owned by the main window and beside it: the four pairs ticked, nearest first, the surface to move
#    first, then the four surfaces left over with their reasons and no check box; Adjoin the default.
#  - A left-over row cannot be ticked; Swap on the first pair exchanges its roles in its text; Cancel
#    closes it, no box, the level as before bit for bit.
#  - Opened again, the second pair unticked, Adjoin joins the other three: the end box names the pair
#    not joined, and the stand-in holds exactly the three new adjoins besides the one there was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/standin_lib.sh"
[ -f "$E2E_BUILD/quorvil-menu-hook.dll" ] || { e2e_log "missing quorvil-menu-hook.dll: build the win64 preset"; exit 2; }
e2e_boot

level="$E2E_LEVELS/selection.json"
level_digest() { standin_state '[.sectors, .current, .multiselected]' | sha256sum | cut -c1-16; }
# Every adjoin of the level, "sector,surface>sector,surface" a line.
adjoins() {
  standin_state '.sectors | to_entries[] | .key as $s | .value.surfaces | to_entries[]
    | select(.value.adjoin != null) | "\($s),\(.key)>\(.value.adjoin[0]),\(.value.adjoin[1])"' | tr -d '"' | sort
}
# The dialog's rows as read-selection printed them.
rows() { printf '%s\n' "$E2E_OUT" | sed -n 's/^row [0-9]*: //p'; }

standin_start "$level" "$E2E_TMP/calls.log"
quorvil_start "$E2E_TMP/watch.log"
e2e_step wait-text StayBox "0 5" 10000

e2e_step get-adjoin-selection
e2e_expect "the item" found "$(e2e_field "$E2E_OUT" item)"
e2e_expect "its text" "Adjoin the selection..." "$(e2e_field "$E2E_OUT" text)"
e2e_expect "greyed before a search" no "$(e2e_field "$E2E_OUT" greyed)"
before="$(level_digest)"
adjoins_before="$(adjoins)"

# --- the dialog's rows; a left-over row not ticked; Swap; Cancel
e2e_step post-adjoin-selection
e2e_step read-selection 120000
e2e_expect "the dialog's owner" "main window" "$(e2e_field "$E2E_OUT" owner)"
e2e_expect "the dialog beside its owner" no "$(e2e_field "$E2E_OUT" "covers its owner")"
e2e_expect "Adjoin" "&Adjoin, enabled" "$(e2e_field "$E2E_OUT" adjoin)"
e2e_expect "the default button" adjoin "$(e2e_field "$E2E_OUT" default)"
e2e_expect "the dialog's rows" "ticked: Sector 3, surface 4 onto sector 2, surface 5: 4 corners, farthest 0.250
ticked: Sector 1, surface 4 onto sector 0, surface 5: 4 corners, farthest 0.500
ticked: Sector 7, surface 0 onto sector 6, surface 1: 4 corners, farthest 0.500
ticked: Sector 5, surface 4 onto sector 4, surface 5: 4 corners, farthest 1.00
none: Sector 8, surface 5: already adjoined.
none: Sector 9, surface 4: already adjoined.
none: Sector 10, surface 1: no surface of another sector in the selection has 3 corners and is free to join.
none: Sector 11, surface 5: its nearest partner, sector 0, surface 5, pairs nearer with sector 1, surface 4." "$(rows)"
e2e_step selection-tick 4 1
e2e_expect "a left-over row after a tick" "row 4: none" "$(printf '%s\n' "$E2E_OUT" | grep '^row 4:')"
e2e_step selection-select 4
e2e_expect "Swap on a left-over row" "greyed" "$(e2e_field "$E2E_OUT" swap)"
e2e_step selection-select 0
e2e_expect "Swap on a pair's row" "enabled" "$(e2e_field "$E2E_OUT" swap)"
e2e_step selection-swap 10000
e2e_expect "the first row after Swap" "Sector 2, surface 5 onto sector 3, surface 4" \
  "$(e2e_field "$E2E_OUT" "row 0" | cut -d: -f1)"
e2e_step selection-cancel 10000
e2e_expect "the level after Cancel" "$before" "$(level_digest)"
e2e_expect "adjoins after Cancel" "$adjoins_before" "$(adjoins)"

# --- the second pair unticked, the others joined
e2e_step post-adjoin-selection
e2e_step read-selection 120000
e2e_step selection-tick 1 0
e2e_expect "the second row unticked" "row 1: not ticked" "$(printf '%s\n' "$E2E_OUT" | grep '^row 1:')"
e2e_step selection-adjoin 10000
e2e_step wait-box Quorvil 300000
e2e_expect "the end box" "Adjoined 3 of 3 pairs." "$(e2e_field "$E2E_OUT" text)"
e2e_step click-ok Quorvil
e2e_step wait-gone Quorvil 5000
e2e_expect "adjoins after the run" "$(printf '%s\n' "$adjoins_before" 2,5\>3,4 3,4\>2,5 6,1\>7,0 7,0\>6,1 4,5\>5,4 5,4\>4,5 | sort)" \
  "$(adjoins)"

quorvil_close
standin_close
e2e_finish
