#!/usr/bin/env bash
# Makes the README's screenshots: plays the real-window campaign case (tools/window-test.sh) and
# keeps its pictures of the main menu, flight with the HUD, the system map and a docking as PNG
# files in the folder given. Needs a build with the game and window_probe.
#
#   tools/make-screenshots.sh [--build DIR] [--screen WxH] [--display :N] FOLDER
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
args=()
folder=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build | --screen | --display) args+=("$1" "$2"); shift 2 ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "make-screenshots: unknown option $1" >&2; exit 2 ;;
    *) [ -z "$folder" ] || { echo "make-screenshots: one folder only" >&2; exit 2; }; folder=$1; shift ;;
  esac
done
[ -n "$folder" ] || { echo "usage: tools/make-screenshots.sh [--build DIR] [--screen WxH] [--display :N] FOLDER" >&2; exit 2; }
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

shots=$(mktemp -d "${TMPDIR:-/tmp}/screenshots.XXXXXX")
trap 'rm -rf "$shots"' EXIT
# The pictures come from the case's first steps: a later step that fails does not lose them.
"$root/tools/window-test.sh" --screen 1024x768 "${args[@]}" --shots "$shots" campaign ||
  echo "make-screenshots: the campaign case did not finish; keeping the pictures it took" >&2

# The harness's picture of each step, and the name the README gives it.
pictures=(
  "campaign-menu-800x600 main-menu"
  "flight flight-hud"
  "system-map system-map"
  "docking docking"
)
for pair in "${pictures[@]}"; do
  read -r from to <<<"$pair"
  [ -f "$shots/$from.png" ] || { echo "make-screenshots: the run made no $from.png" >&2; exit 1; }
  cp "$shots/$from.png" "$folder/$to.png"
  echo "$folder/$to.png"
done
