#!/usr/bin/env bash
# Makes the README's screenshots: plays the real-window campaign cases (tools/window-test.sh) on
# a screen of 1024x768 and keeps their pictures of the main menu, flight with the HUD, the
# system map, the star map in hyperspace and a docking as PNG files in the folder given. Needs a build with the game and
# window_probe.
#
#   tools/make-screenshots.sh [--build DIR] [--display :N] FOLDER
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
args=()
folder=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build | --display) args+=("$1" "$2"); shift 2 ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-screenshots: unknown option $1" >&2; exit 2 ;;
    *) [ -z "$folder" ] || { echo "make-screenshots: one folder only" >&2; exit 2; }; folder=$1; shift ;;
  esac
done
[ -n "$folder" ] || { echo "usage: tools/make-screenshots.sh [--build DIR] [--display :N] FOLDER" >&2; exit 2; }
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

shots=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
trap 'rm -rf "$shots"' EXIT
# Each case in a window of 1024x768: campaign_fight full screen, campaign_death resized so once
# Options applied 800x600. A case that fails keeps the pictures it took before.
for case_name in campaign_death campaign_fight campaign_travel; do
  "$root/tools/window-test.sh" --screen 1024x768 --window 1024x768 "${args[@]}" --shots "$shots" \
    "$case_name" || echo "make-screenshots: $case_name did not finish; keeping the pictures it took" >&2
done

# The harness's picture of each step, and the name the README gives it.
pictures=(
  "campaign-menu-1024x768 main-menu"
  "restarted flight-hud"
  "system-map system-map"
  "star-map star-map"
  "docking docking"
)
status=0
for pair in "${pictures[@]}"; do
  read -r from to <<<"$pair"
  if [ -f "$shots/$from.png" ]; then
    cp "$shots/$from.png" "$folder/$to.png"
    echo "$folder/$to.png"
  else
    echo "make-screenshots: the runs made no $from.png" >&2
    status=1
  fi
done
exit $status
