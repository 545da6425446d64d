#!/usr/bin/env bash
# The real-window harness: plays the game as a player meets it. It starts an X server (Xvfb) of
# the given screen size, runs the game with the gl back end and OpenAL Soft's wave-file output,
# drives it with real X events from xdotool, dumps the window (xwd) and measures the dumps and the
# recorded sound with window_probe. Every wait is for a condition, with a time limit. Everything
# it started is stopped when it ends, also on failure.
#
#   tools/window-test.sh [--build DIR] [--screen WxH] [--shots DIR] [--display :N] [--window WxH]
#                        [--wm] CASE
#
# Cases (each starts the game once, sees the intro and skips it with Enter, but those started
# with --no-intro):
#   menu    full screen at start, then windows of 1024x768 and 800x600 set by vid_mode from the
#           console (those the screen holds; a smaller screen, one of its own size), and a
#           window resized by the player: the picture fits the window and is
#           centred, each menu button hovers and clicks at its drawn centre (Options opens,
#           Back returns, Intro plays the movie and returns), the game's cursor is under the
#           pointer; exec(nothere.cfg) shows the error box, a key press closes it and the game
#           goes on; the menu music is not silent; Quit ends the game with 0.
#   screen  the same up to the last window, without the Intro.
#   boxes   error boxes as a player meets them: exec(nothere.cfg) at the console shows the box,
#           Return closes it and a line typed at once (no window focused by hand) arrives whole;
#           TERM sent while a second box waits ends the game in order with 0.
#   play    the menus as a new player uses them: Campaign shows the campaign's description and
#           Back returns; Options changes the resolution to 800x600 through its list (applied:
#           the menu fits the new layout); New game reaches flight with the first mission's
#           objectives; F11 opens the in-game menu; Quit to main menu returns; Quit ends with 0.
#   typing  "echo hello_world (1)" typed at 30, 60 and 120 ms per key 0.1 s after the Enter of
#           loadstarsystem(starsystems.aurin): the console prints the line as typed, nothing
#           else goes wrong. Prints the time from each Enter to the line.
#   campaign_fight   the first mission's fight, with a joystick from the input script (its
#           button held, its stick pushed in cycles), in an 800x600 layout full screen over a
#           small X screen (software GL draws it quickly): New game, flight with the HUD, the
#           system map, the stick turns the craft, the autopilot's cruise to the Aurin gate,
#           the raider scout targeted (M, U), the pointer steering (V) and turning the craft
#           onto it, X and A keeping the craft near it, the stick's button firing the guns (8
#           the missiles) until it is shot down (the fight heard; --shots keeps the rounds in
#           fight.log), F11's Exit ends the game with 0.
#   campaign_travel  the same start: New game, the cruise to the Aurin gate, a jump through
#           it into hyperspace, the star map there (the systems' connections, and the rings of
#           the sides' home areas in each side's colour), F11's Exit.
#   campaign_death   the intro's picture, Options at 800x600 (the menu's music heard), New
#           game, death (a quick left Alt+K) and the death menu's Restart, the flight after it (a
#           radio line, left Alt+H hides and shows the HUD), docking in the carrier (seen through
#           N's camera sequence), Quit to main menu, Quit.
#   windows  every window in turn, full screen in a layout of the screen's size, one picture
#           each (tour-*.png, for looking at): the main menu, the campaign panel, options with
#           each of its lists open, New game's flight with a radio line, a target selected (the
#           target panel), its COMM button's conversation with reply buttons (answered until it
#           is over), the hyperdrive list, the objectives, the cargo window, the system map,
#           F11's in-game menu, and the death menu (a quick left Alt+K); its Quit to OS ends the
#           game with 0.
#   star_map  New game in a layout of the screen's size, the cruise to the Aurin gate and the
#           jump into hyperspace, the star map (star-map.png, for looking at); F11's Exit.
#   campaign_end  missions 2 to 4 played to their ends in a layout of the screen's size, each
#           loading the next as a player meets it: pictures at each mission's start (mN-start),
#           its conversation with reply buttons (m2-conversation, m3-conversation, m4-debrief),
#           the carrier's tractor drawing the craft in (m2-docking) and each mission's end
#           (m2-end, m3-star-map, m4-end), the main menu after the campaign, Quit.
#           The game starts with the second mission's campaign, and again with the last
#           mission's after the third mission's star map (F11's Exit): the rest of that chase is
#           campaign_chase's.
#   campaign_chase  the third mission from its campaign to the last mission's start in a layout
#           of the screen's size, as the radio and the objectives teach it: the raid, the Aurin
#           gate, on the star map Aurin clicked and Engage autopilot, J through its portal, the
#           hyperdrive list to the field edge (the raider fleet) and on to the Vessen gate
#           approach, T and J, Vessen clicked on the star map and Engage autopilot, J through its
#           portal: the last mission loads. Pictures at each stage (m3-chase-*); F11's Exit.
#
# --shots keeps the window dumps as PNG files (default: a temporary folder, removed unless the
# case failed). --display runs the X server on that display, or where it cannot start there on
# the next two (default: the first free one). --window WxH: campaign_death resizes the window so
# once Options applied 800x600 (as a player drags its border).
# --wm runs a window manager (matchbox, which keeps every window at the screen's size; its F11
# binding left out) over the X server: the menu and screen cases then check that the picture and the pointer follow the size
# the window manager gave the window, not the one the game asked for.
# FIGHT_DUMPS=1 in the environment keeps each round of campaign_fight's fight as a PNG file too.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
screen=1280x1024
shots=""
display=""
window=""
wm=0
case_name=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/ s/^# \{0,1\}//p' "$0"; exit 0 ;;
    menu | screen | typing | boxes | play | campaign_fight | campaign_travel | campaign_death | campaign_end | campaign_chase | star_map | windows)
      case_name=$1
      shift
      ;;
    *) echo "window-test: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$case_name" ] || { echo "window-test: name a case (menu, screen, typing, boxes, play, campaign_fight, campaign_travel, campaign_death, campaign_end, campaign_chase, star_map or windows)" >&2; exit 2; }
game_exe=$build/app/orvalon
probe=$build/tools/window_probe
for tool in Xvfb xdotool xwd xwininfo; do
  command -v $tool >/dev/null || { echo "window-test: $tool is missing (tools/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/window-test.XXXXXX")
[ -n "$shots" ] || shots=$work/shots
mkdir -p "$shots"
xvfb_pid=""
wm_pid=""
game_pid=""
game_args=()
cleanup() {
  local status=$?
  set +e
  if [ $status -ne 0 ]; then
    # The window as it was when the test failed.
    [ -n "${win:-}" ] && xwd -silent -id "$win" -out "$work/failed.xwd" 2>/dev/null &&
      "$probe" png "$work/failed.xwd" "$shots/failed.png" && echo "the window: $shots/failed.png" >&2
    if [ -f "$work/game.out" ]; then
      echo "--- last lines of the game's output" >&2
      grep -v '^zObject' "$work/game.out" | tail -n 15 >&2
      tail -n 15 "$work/game.err" >&2
    fi
  fi
  [ -n "${intro_dumper:-}" ] && kill "$intro_dumper" 2>/dev/null && wait "$intro_dumper" 2>/dev/null
  # A game held in a modal box does not answer TERM: it is killed after a few seconds.
  if [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; then
    local i
    for i in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  # The game's whole output beside the kept dumps.
  [ "$shots" = "$work/shots" ] || cp "$work/game.out" "$work/game.err" "$work/fight.log" "$shots/" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  stop_x_server
  rm -rf "$work/dumps" "$work/game.wav"
  # A failed case keeps its pictures and the game's output where the lines above said.
  [ "$shots" = "$work/shots" ] && [ $status -eq 0 ] && rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
note() { echo "window-test: [${SECONDS}s] $*"; }

# The time limits of the waits for the game (in seconds on an idle machine) are stretched this
# many times: on a busy machine a large window's frames and dumps take seconds each, and a limit
# only bounds how long a failure takes to show. The waits that repeat a click or a key press
# (within) keep their own.
slack=4

# wait_for SECONDS DESCRIPTION COMMAND...: runs the command until it succeeds.
wait_for() {
  local limit=$(($1 * slack)) what=$2
  shift 2
  local end=$((SECONDS + limit))
  rm -f "$work/why"
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "timed out after ${limit}s waiting for $what$(cat "$work/why" 2>/dev/null)"
    [ -z "$game_pid" ] || kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for $what"
    sleep 0.2
  done
}

# within SECONDS COMMAND...: the same, but a timeout only answers false.
within() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# --- X server and game

start_x() {
  start_x_server
  [ "$wm" = 1 ] && start_wm
  return 0
}

# The window manager, once it has taken the screen (it names itself on the root window).
start_wm() {
  command -v matchbox-window-manager >/dev/null ||
    fail "matchbox-window-manager is missing (tools/install-deps.sh)"
  # Matchbox's shipped key configuration binds F11 ("f11=fullscreen"): it grabs the key on the
  # root window, so the game, whose in-game menu F11 opens, never gets it. Desktop window
  # managers leave plain F11 to the window; matchbox runs with its own configuration less that
  # line, as a player frees a key the window manager took.
  grep -v -i -x 'f11=.*' /etc/matchbox/kbdconfig >"$work/kbdconfig" 2>/dev/null || true
  # A server that has just answered can still refuse a client for a moment on a busy machine:
  # a window manager that ends at once is started again, three tries in all.
  local try
  for try in 1 2 3; do
    matchbox-window-manager -use_titlebar no -kbdconfig "$work/kbdconfig" >"$work/wm.log" 2>&1 &
    wm_pid=$!
    sleep 1
    kill -0 "$wm_pid" 2>/dev/null && break
    note "the window manager ended at once (try $try): $(tail -n 1 "$work/wm.log")"
  done
  wm_up() {
    kill -0 "$wm_pid" 2>/dev/null || fail "the window manager did not start: $(tail -n 2 "$work/wm.log")"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
  }
  wait_for 30 "the window manager" wm_up
  note "window manager running"
}

# The X server. Cases start theirs side by side, and a loaded machine starts one slowly: a server
# that ends before it answers, or does not answer within its (stretched) limit, is stopped, its
# log shown, and another one started on another display, three tries in all. Without --display
# each try takes the first free display (Xvfb's -displayfd names it; the lock files and sockets
# of the servers already there keep it off theirs); with --display :N the tries take :N, :N+1
# and :N+2.
start_x_server() {
  local try first=${display#:}
  for try in 1 2 3; do
    if [ -n "$display" ]; then
      try_x_server_on ":$((first + try - 1))"
    else
      try_x_server_on_free_display
    fi && {
      note "Xvfb answers on $DISPLAY$([ "$try" = 1 ] || echo " (try $try)")"
      return 0
    }
    {
      echo "window-test: Xvfb did not start (try $try of 3): $x_failure; its log:"
      sed 's/^/  | /' "$work/xvfb.log"
    } >&2
    stop_x_server
    # Apart from the case that started beside it.
    [ "$try" = 3 ] || sleep $((try + RANDOM % 3))
  done
  fail "Xvfb did not start in 3 tries (their logs above)"
}

# try_x_server_on :N: Xvfb on that display once no server answers there (the last run's server
# on it can still be going away: until it has, it would answer for ours, which then fails to
# start, and take the game's window with it); true once it answers, else x_failure says why.
try_x_server_on() {
  export DISPLAY=$1
  no_server() { ! xdpyinfo_quiet; }
  within $((30 * slack)) no_server || {
    x_failure="a server on $1 did not go away in $((30 * slack))s"
    : >"$work/xvfb.log"
    return 1
  }
  Xvfb "$1" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  ours_up_or_ended() { ! kill -0 "$xvfb_pid" 2>/dev/null || xdpyinfo_quiet; }
  within $((30 * slack)) ours_up_or_ended || {
    x_failure="no answer on $1 in $((30 * slack))s"
    return 1
  }
  kill -0 "$xvfb_pid" 2>/dev/null || {
    x_failure="it ended on $1"
    return 1
  }
}

# Xvfb on the first free display, which it writes to the descriptor once it answers there; true
# then, else x_failure says why.
try_x_server_on_free_display() {
  local fd number="" part end=$((SECONDS + 30 * slack))
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 "${screen}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  x_failure=""
  # The server writes the number and the line's end apart: a read that times out between them
  # keeps what it read (part), and the next one reads on.
  until IFS= read -r -t 1 -u "$fd" part; do
    number+=$part
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      x_failure="it ended before it named its display"
    elif [ $SECONDS -ge $end ]; then
      x_failure="it named no display in $((30 * slack))s"
    fi
    [ -z "$x_failure" ] || break
  done
  exec {fd}<&-
  [ -z "$x_failure" ] || return 1
  number+=$part
  [[ "$number" =~ ^[0-9]+$ ]] || {
    x_failure="it named the display '$number'"
    return 1
  }
  export DISPLAY=:$number
}

stop_x_server() {
  if [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; then
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
xdpyinfo_quiet() { xwininfo -root >/dev/null 2>&1; }

start_game() {
  cat >"$work/alsoft.conf" <<EOF
[general]
drivers=wave
sample-type=int16
[wave]
file=$work/game.wav
EOF
  # Console lines reach standard output line by line (stdbuf), so the harness can wait on them.
  game_started=$(date +%s.%N)
  env -u OV_NO_DIALOGS -u ALSOFT_DRIVERS SDL_VIDEODRIVER=x11 ALSOFT_CONF="$work/alsoft.conf" \
    stdbuf -oL "$game_exe" --renderer gl --data "$build/game" "${game_args[@]}" \
    >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  wait_for 60 "the game's window" find_window
  wait_for 240 "the main menu" grep -q '^Ready' "$work/game.out"
  xdotool windowfocus --sync "$win"
  [[ " ${game_args[*]} " == *" --no-intro "* ]] || skip_intro
}

# The intro plays before the main menu (it starts a second after the start-up lines and runs six
# seconds on the wall clock): once its star field spreads over the picture (bright pixels from its
# left quarter to its right one, on a dark ground) its picture is kept, and Enter skips it. The
# star field shows for three seconds or so, and a large window's dump and its measures take as
# long on a busy machine: the window is dumped back to back in the background while the dumps are
# measured in order, until one shows the star field or the main menu (a bright picture: the intro
# is over).
skip_intro() {
  measure_window
  local dumps=$work/dumps/intro next=1 seen=0 mean
  mkdir -p "$dumps"
  # At most 30 dumps wait to be measured (disk space); the dumps stop after 30 s.
  (
    end=$((SECONDS + 30))
    n=1
    while [ ! -e "$dumps/stop" ] && [ $SECONDS -lt $end ]; do
      if [ "$(find "$dumps" -name '*.xwd' | wc -l)" -ge 30 ]; then
        sleep 0.2
        continue
      fi
      xwd -silent -id "$win" -out "$dumps/$n.part" 2>/dev/null || break
      mv "$dumps/$n.part" "$dumps/$n.xwd"
      n=$((n + 1))
    done
  ) &
  intro_dumper=$!
  # intro_judged: measures the dumps made so far in order (each removed once measured); true
  # once one shows the star field (seen=1) or the main menu.
  intro_judged() {
    local dump first last
    while dump=$dumps/$next.xwd && [ -f "$dump" ]; do
      read -r first last < <("$probe" span "$dump" 0 0 "$win_w" "$win_h" 100)
      read -r mean _ < <("$probe" region "$dump" 0 0 "$win_w" "$win_h")
      echo " (dump $next: bright columns $first to $last, luma $mean)" >"$work/why"
      if [ "$first" -ge 0 ] && [ "$first" -lt $((win_w / 4)) ] && [ "$last" -gt $((win_w * 3 / 4)) ] &&
        below "$mean" 12; then
        seen=1
        "$probe" png "$dump" "$shots/intro.png"
        return 0
      fi
      rm -f "$dump"
      next=$((next + 1))
      at_least "$mean" 16 && return 0
    done
    # The dumps ended (their time limit, or the window went) and all were measured.
    ! kill -0 "$intro_dumper" 2>/dev/null && [ ! -f "$dumps/$next.xwd" ]
  }
  wait_for 120 "the intro's dumps to be measured" intro_judged
  touch "$dumps/stop"
  wait "$intro_dumper" 2>/dev/null || true
  intro_dumper=""
  rm -rf "$dumps"
  # Only campaign_death insists on seeing it: the others press Enter either way.
  [ $seen = 1 ] || [ "$case_name" != campaign_death ] ||
    fail "the intro's star field was not seen$(cat "$work/why" 2>/dev/null)"
  xdotool key Return
  note "the intro played; Enter pressed"
}

find_window() {
  win=$(xdotool search --name '^Orvalon' 2>/dev/null | head -n 1)
  [ -n "$win" ]
}

# The window's size and the layout's place in it: win_w win_h scale view_x view_y.
layout_w=1024
layout_h=768
measure_window() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  win_w=$WIDTH
  win_h=$HEIGHT
  read -r scale view_x view_y < <(awk -v W="$win_w" -v H="$win_h" -v w="$layout_w" -v h="$layout_h" \
    'BEGIN { s = W / w; if (H / h < s) s = H / h; vw = int(w * s + 0.5); vh = int(h * s + 0.5);
             printf "%.6f %d %d\n", s, int((W - vw) / 2), int((H - vh) / 2) }')
}

# Where the menu's own coordinates lie in the layout: the menu (1024x768) is centred in the
# layout, 6 pixels up and left of centre, at start and after each change of mode.
realign_menu() {
  menu_dx=$(((layout_w - 1024) / 2 - 6))
  menu_dy=$(((layout_h - 768) / 2 - 6))
}

# In flight the layout's own coordinates are used (no menu inside it).
use_layout_coordinates() {
  menu_dx=0
  menu_dy=0
}

# layout_to_window LX LY [LW LH]: layout coordinates to window pixels (a point, or a rectangle
# x y w h); to_window MX MY [MW MH]: the same from menu coordinates.
realign_menu
layout_to_window() {
  awk -v s="$scale" -v ox="$view_x" -v oy="$view_y" -v x="$1" -v y="$2" -v w="${3:-}" -v h="${4:-}" \
    'BEGIN { printf "%d %d", ox + x * s, oy + y * s; if (w != "") printf " %d %d", w * s, h * s; print "" }'
}
to_window() { layout_to_window $(($1 + menu_dx)) $(($2 + menu_dy)) "${3:-}" "${4:-}"; }

# --- Dumps and their measures

dump() {  # dump NAME: the window now, as $work/dumps/NAME.xwd and $shots/NAME.png
  quick_dump "$1"
  keep "$1"
}
quick_dump() {  # a dump only measured, not kept
  mkdir -p "$work/dumps"
  xwd -silent -id "$win" -out "$work/dumps/$1.xwd"
}
# keep NAME: the dump NAME kept as $shots/NAME.png. A wait that measures dump after dump keeps
# only the one it waited for: a large window's picture takes seconds to write on a busy machine.
keep() { "$probe" png "$work/dumps/$1.xwd" "$shots/$1.png"; }
region() {  # region NAME MX MY MW MH: "MEAN LIT" of a rectangle in menu coordinates
  # shellcheck disable=SC2046
  "$probe" region "$work/dumps/$1.xwd" $(to_window "$2" "$3" "$4" "$5")
}
region_in_window() { "$probe" region "$work/dumps/$1.xwd" "$2" "$3" "$4" "$5"; }
mean_of() { region "$@" | cut -d' ' -f1; }
diff_of() {  # diff_of A B LX LY LW LH
  # shellcheck disable=SC2046
  "$probe" diff "$work/dumps/$1.xwd" "$work/dumps/$2.xwd" $(to_window "$3" "$4" "$5" "$6")
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
below() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'; }

# The menu's layout (game/scripts/menu_mainmenu.ini): the backdrop 312..712 x 232..590, the
# title 212..812 x 156..228, and the buttons centred on x 512 at these y (their bar is about 36
# layout pixels high, from 5 above y).
button_names=(newgame campaign options intro quit)
button_ys=(270 328 386 444 502)
button_centre() {  # button_centre INDEX: the drawn centre in window pixels
  to_window 512 $((button_ys[$1] + 13))
}

# check_fits NAME: the dump NAME shows the main menu's whole layout where it belongs in the
# window: black bars only outside it, the title lit, the backdrop's edges where laid out.
check_fits() {
  local name=$1
  [ "$("$probe" size "$work/dumps/$name.xwd")" = "$win_w $win_h" ] ||
    fail "$name: the dump is not the window's size ${win_w}x$win_h"
  if [ "$view_y" -gt 2 ]; then
    below "$(region_in_window "$name" 0 0 "$win_w" $((view_y - 1)) | cut -d' ' -f1)" 2 ||
      fail "$name: the bar above the picture is not black"
  fi
  if [ "$view_x" -gt 2 ]; then
    below "$(region_in_window "$name" 0 0 $((view_x - 1)) "$win_h" | cut -d' ' -f1)" 2 ||
      fail "$name: the bar left of the picture is not black"
  fi
  # No black band where the picture belongs: its first and last rows and columns are lit.
  local edge x0=$((-menu_dx)) y0=$((-menu_dy))
  for edge in "$x0 $y0 $layout_w 6" "$x0 $((y0 + layout_h - 6)) $layout_w 6" "$x0 $y0 6 $layout_h" \
    "$((x0 + layout_w - 6)) $y0 6 $layout_h"; do
    # shellcheck disable=SC2086
    at_least "$(mean_of "$name" $edge)" 3 || fail "$name: a black band at the picture's edge ($edge)"
  done
  local title
  read -r _ title < <(region "$name" 232 166 560 50)
  at_least "$title" 50 || fail "$name: the title is not drawn where laid out (lit $title per mille)"
  # The backdrop's left and right edges, each within 6 layout pixels of where laid out.
  local inside outside lit dark
  for edge in "318 306" "700 712"; do
    read -r inside outside <<<"$edge"
    lit=$(mean_of "$name" "$inside" 260 6 30)
    dark=$(mean_of "$name" "$outside" 260 6 30)
    at_least "$(awk -v a="$lit" -v b="$dark" 'BEGIN { print a - b }')" 15 ||
      fail "$name: the backdrop's edge is not between menu x $outside and $inside (luma $dark, $lit): not centred as laid out"
  done
}

# The same dump taken again until the region changes (or stays) against a reference.
wait_region_differs() {  # REF LX LY LW LH MIN
  local ref=$1
  shift
  differs_now() {
    quick_dump now
    local d
    d=$(diff_of "$ref" now "$1" "$2" "$3" "$4")
    echo " (difference $d)" >"$work/why"
    at_least "$d" "$5"
  }
  wait_for 30 "a change of the picture at layout ($1,$2)" differs_now "$@"
}
wait_region_like() {  # REF LX LY LW LH MAX
  local ref=$1
  shift
  like_now() {
    quick_dump now
    local d
    d=$(diff_of "$ref" now "$1" "$2" "$3" "$4")
    echo " (difference $d)" >"$work/why"
    below "$d" "$5"
  }
  wait_for 60 "the picture at layout ($1,$2) to come back" like_now "$@"
}

pointer_to() {  # pointer_to X Y: window pixels
  xdotool mousemove --window "$win" "$1" "$2"
}
# As a player clicks: the pointer rests on what it clicks until the click's effect was seen, and
# the button is held a quarter of a second.
click_at() {
  pointer_to "$1" "$2"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.25
  xdotool mouseup 1
}

# --- The console

console_lines() { grep -c -x -F -e "$1" "$work/game.out" || true; }

# The console's own picture (a ring at the layout's top right, over the console's star field)
# shows it open: that region against a dump taken just before F10. A dump of another size (the
# window changed) counts as different.
console_area_diff() {  # console_area_diff A B: mean luma difference of the console's picture
  local d
  # shellcheck disable=SC2046
  d=$("$probe" diff "$work/dumps/$1.xwd" "$work/dumps/$2.xwd" \
    $(layout_to_window $((layout_w - 260)) 0 256 256) 2>/dev/null) || d=999
  echo "$d"
}
console_area_changed() {  # console_area_changed REF: a new dump differs from REF there
  quick_dump now
  local d
  d=$(console_area_diff "$1" now)
  echo " (the console's picture changed by $d)" >"$work/why"
  at_least "$d" 6
}
# F10 opens the console; the harness waits until its picture shows (F10 pressed again once if
# it does not within 15 s). A console that stayed open (an F10 taken by an error box) is used
# as it is.
open_console() {
  local try d
  xdotool windowfocus --sync "$win"
  measure_window
  if [ -f "$work/dumps/console-open.xwd" ]; then
    quick_dump now
    d=$(console_area_diff console-open now)
    if below "$d" 3; then
      note "the console is still open"
      return
    fi
  fi
  for try in 1 2; do
    quick_dump before-console
    xdotool key F10
    if within 15 console_area_changed before-console; then
      cp "$work/dumps/now.xwd" "$work/dumps/console-open.xwd"
      return
    fi
    note "F10 did not open the console$(cat "$work/why") (try $try)"
  done
  fail "F10 did not open the console$(cat "$work/why")"
}
# F10 closes the console; once its picture is gone the harness forgets it was open.
close_console() {
  xdotool windowfocus --sync "$win"
  quick_dump console-open
  xdotool key F10
  if within 10 console_area_changed console-open; then
    rm -f "$work/dumps/console-open.xwd"
  else
    note "the console did not close$(cat "$work/why")"
  fi
}
type_line() {  # type_line LINE: typed at the open console with Enter; waits until it ran
  local line=$1 typed
  typed=$(console_lines "$line")
  xdotool type --delay 60 "$line"
  xdotool key Return
  # The console shows each line it runs.
  ran() { [ "$(console_lines "$line")" -gt "$typed" ]; }
  wait_for 60 "the console to run $line" ran
}
console() {  # console LINE [EXPECTED]: the line typed at the console; waits for EXPECTED
  local line=$1 expected=${2:-} before=0
  [ -z "$expected" ] || before=$(console_lines "$expected")
  open_console
  type_line "$line"
  if [ -n "$expected" ]; then
    printed() { [ "$(console_lines "$expected")" -gt "$before" ]; }
    wait_for 60 "\"$expected\" after $line" printed
  fi
  close_console
}

# --- Cases

check_menu_buttons() {  # check_menu_buttons PREFIX WITH_INTRO
  local prefix=$1 with_intro=$2 i x y
  dump "$prefix-menu"
  for i in "${!button_names[@]}"; do
    read -r x y < <(button_centre "$i")
    pointer_to "$x" "$y"
    # Hovered: the button's bar changes colour (sides of the bar, away from the caption).
    wait_region_differs "$prefix-menu" 440 $((button_ys[i] + 6)) 30 16 12
  done
  dump "$prefix-hover-quit"
  # Options opens its panel, Back returns.
  open_panel "$prefix" options
  press_back "$prefix" options
  if [ "$with_intro" = 1 ]; then
    read -r x y < <(button_centre 3)
    click_at "$x" "$y"
    wait_region_differs "$prefix-menu" 312 232 400 358 20
    dump "$prefix-intro"
    wait_region_like "$prefix-menu" 430 265 164 40 8
    note "Intro played and returned"
  fi
}

# open_panel PREFIX options|campaign: on the main menu (dump PREFIX-menu) the button opens its
# panel (the New game button's place changes), kept as PREFIX-options or PREFIX-campaign. A
# click the game missed (a slow frame) is repeated while the menu still shows.
open_panel() {
  local x y try
  case $2 in
    campaign) read -r x y < <(button_centre 1) ;;
    options) read -r x y < <(button_centre 2) ;;
  esac
  panel_open() {
    quick_dump now
    at_least "$(diff_of "$1-menu" now 430 265 164 40)" 15
  }
  for try in 1 2 3; do
    click_at "$x" "$y"
    within 10 panel_open "$1" && break
    below "$(diff_of "$1-menu" now 430 265 164 40)" 8 || break
    note "the $2 click $try was not taken; clicking again"
  done
  wait_region_differs "$1-menu" 430 265 164 40 15
  dump "$1-$2"
}
# press_back PREFIX PANEL: the open panel's Back button returns to the main menu (dump
# PREFIX-menu). A click the game missed (a slow frame) is repeated only while the panel (dump
# PREFIX-PANEL) still shows. Back stands below the menu's last button, so that a double click
# on it never reaches Quit.
press_back() {
  local x y try
  read -r x y < <(to_window 512 575)
  # The sky pans behind the see-through panel, so a dump taken long after the references
  # matches neither closely: the picture is judged by the reference it is nearer to.
  menu_back() {
    quick_dump now
    local to_menu to_panel
    to_menu=$(diff_of "$1-menu" now 430 265 164 40)
    to_panel=$(diff_of "$1-$2" now 430 265 164 40)
    echo " (difference $to_menu from the menu, $to_panel from the panel)" >"$work/why"
    below "$to_menu" "$to_panel"
  }
  for try in 1 2 3; do
    click_at "$x" "$y"
    within 10 menu_back "$1" "$2" && return
    note "Back click $try not taken$(cat "$work/why"); clicking again"
  done
  wait_for 60 "the main menu after Back" menu_back "$1" "$2"
}

# The game's cursor sits under the pointer: it shows at the pointer and not where it was. The
# pointer goes to B first, and a picture with the cursor drawn there is the reference (waited
# for: a busy game draws a moved cursor late, and a reference taken too soon would still show the
# cursor where the pointer goes next): the region at B has changed since before the move, and
# two dumps in a row agree around A (the picture has settled). The pointer is never at B before:
# the menus' checks leave it on the buttons or at A. Then the pointer goes to A, and the wait is
# for A's region to change against the reference while the region just above and left of it
# does not.
check_cursor() {
  local prefix=$1 ax ay bx by
  read -r ax ay < <(to_window 330 520)
  read -r bx by < <(to_window 660 520)
  quick_dump cursor-before
  pointer_to "$bx" "$by"
  cursor_at_b() {
    quick_dump cursor-away
    local at
    at=$(diff_of cursor-before cursor-away 660 520 12 12)
    echo " (difference at the pointer $at)" >"$work/why"
    at_least "$at" 20
  }
  wait_for 30 "the game's cursor at the pointer's first place" cursor_at_b
  settled() {
    cp "$work/dumps/cursor-away.xwd" "$work/dumps/cursor-settling.xwd"
    quick_dump cursor-away
    local d
    d=$(diff_of cursor-settling cursor-away 316 506 26 26)
    echo " (change round the pointer's next place $d)" >"$work/why"
    below "$d" 1
  }
  # Only a better reference: stars of the turning sky under the panel can keep the region moving
  # on a busy machine, and a stale cursor in the reference fails the check below, never passes it.
  within 30 settled || note "the picture round the pointer's next place did not settle$(cat "$work/why"); going on"
  pointer_to "$ax" "$ay"
  cursor_shows() {
    quick_dump cursor-here
    local at beside
    at=$(diff_of cursor-away cursor-here 330 520 12 12)
    beside=$(diff_of cursor-away cursor-here 316 506 10 10)
    echo " (difference at the pointer $at, beside it $beside)" >"$work/why"
    at_least "$at" 20 && below "$beside" 6
  }
  wait_for 30 "the game's cursor under the pointer" cursor_shows
  dump "$prefix-cursor"
}

# Full screen at start, then the two windows: the picture fits, the buttons work by pointing.
check_screen_and_windows() {
  local with_intro=$1
  start_x
  start_game
  # Full screen at start: the window covers the screen, the layout letterboxed into it.
  measure_window
  [ "${win_w}x$win_h" = "$screen" ] || fail "full screen: the window is ${win_w}x$win_h on a $screen screen"
  wait_for 60 "the menu in full screen" menu_fits fullscreen
  check_cursor fullscreen
  note "full screen ${win_w}x$win_h fits"

  # The windows the screen holds: a screen smaller than a window checks one of its own size.
  local size sizes=()
  for size in 1024x768 800x600; do
    [ "${size%x*}" -le "${screen%x*}" ] && [ "${size#*x}" -le "${screen#*x}" ] && sizes+=("$size")
  done
  [ ${#sizes[@]} -gt 0 ] || sizes=("$screen")
  for size in "${sizes[@]}"; do
    layout_w=${size%x*}
    layout_h=${size#*x}
    realign_menu
    console "vid_mode($layout_w,$layout_h,0)" "Video restart successful"
    # A window manager may keep the window at another size: the picture follows the window.
    is_size() { measure_window; [ "$wm" = 1 ] || [ "${win_w}x$win_h" = "$size" ]; }
    wait_for 30 "a ${size} window" is_size
    wait_for 60 "the menu in the ${size} window" menu_fits "window-$size"
    check_cursor "window-$size"
    check_menu_buttons "window-$size" "$with_intro"
    with_intro=0
    note "window $size fits, buttons hover and click at their drawn centres"
  done
}

run_screen() {
  check_screen_and_windows 0
}

run_menu() {
  check_screen_and_windows 1

  # The player resizes the window: the picture is scaled into it with its aspect kept. The
  # window is wider than the layout's aspect (900x500, or as wide as a smaller screen).
  local resized=900x500
  [ "${screen%x*}" -ge 900 ] && [ "${screen#*x}" -ge 500 ] ||
    resized="${screen%x*}x$((${screen%x*} * 5 / 9))"
  xdotool windowsize "$win" "${resized%x*}" "${resized#*x}"
  is_resized() { measure_window; [ "${win_w}x$win_h" = "$resized" ]; }
  wait_for 30 "the resized window" is_resized
  wait_for 60 "the menu in the resized window" menu_fits "resized-$resized"
  check_cursor "resized-$resized"
  local x y
  read -r x y < <(button_centre 4)
  pointer_to "$x" "$y"
  wait_region_differs "resized-$resized" 440 $((button_ys[4] + 6)) 30 16 12
  note "resized window $resized fits, cursor under the pointer"

  # An error box over the window: shown, closed by a key press, and the game goes on. The console
  # is closed only once the box is gone: F10 pressed while the box shows can reach the game late.
  open_console
  open_error_box
  grep -q "Script read failed" "$work/game.err" || fail "the box's text is not on standard error"
  xwd -silent -root -out "$work/dumps/box.xwd"
  "$probe" png "$work/dumps/box.xwd" "$shots/error-box.png"
  close_error_box
  xdotool windowfocus --sync "$win"
  close_console
  console "echo after_the_box" "after_the_box"
  note "the error box showed, closed with a key press, the game went on"

  # The menu music was heard: the recorded sound is not silent.
  local level
  level=$("$probe" level "$work/game.wav" 1 100000)
  at_least "$level" -45 || fail "the recorded sound is silent (${level} dBFS)"
  note "sound level ${level} dBFS"

  quit_and_expect_zero
}

menu_fits() {  # menu_fits NAME: a new dump NAME in which the menu fits the window
  measure_window
  dump "$1"
  # A failed check says why in $work/why (shown if the wait times out).
  (check_fits "$1") 2>"$work/why" || return 1
  # The menu fades in from black over 2 s of wall time after it appears: NAME is the menu once
  # the fade is over, as later comparisons with it expect (on a slow machine the first fitting
  # dump can be mid-fade).
  sleep 2.2
  measure_window
  dump "$1"
  (check_fits "$1") 2>"$work/why" || return 1
}

# open_error_box: at the open console, exec(nothere.cfg) shows the error box (a window of its own,
# or in a window manager's frame).
open_error_box() {
  type_line "exec(nothere.cfg)"
  box_shown() { xwininfo -root -tree | grep -q '"Script read failed"'; }
  wait_for 30 "the error box" box_shown
}
# close_error_box: Return as the player presses it, with no window focused by hand: the box takes
# the keyboard itself (where no window manager runs, nothing else gives it).
close_error_box() {
  xdotool key Return
  box_gone() { ! xwininfo -root -tree | grep -q '"Script read failed"'; }
  wait_for 30 "the box to close" box_gone
}

run_boxes() {
  start_x
  start_game
  measure_window
  wait_for 60 "the menu" menu_fits boxes-menu
  open_console
  # Typed as soon as the box is gone, with no window focused by hand: the line arrives whole.
  open_error_box
  close_error_box
  type_line "echo after_the_box"
  # The console shows the line before it prints what the line printed.
  echoed_after_box() { grep -q -x "after_the_box" "$work/game.out"; }
  wait_for 15 "the line typed after the box to print after_the_box" echoed_after_box
  note "a line typed right after the box closed arrived whole"
  # TERM while a box waits: the game ends in order, with 0.
  open_error_box
  kill -TERM "$game_pid"
  expect_exit_zero "TERM while the box showed" 15
  grep -q "destructed" "$work/game.out" || fail "the game did not end in order after TERM"
}

run_typing() {
  start_x
  start_game
  measure_window
  wait_for 60 "the menu" menu_fits typing-menu
  open_console
  local delay before start now
  for delay in 30 60 120; do
    before=$(console_lines "hello_world (1)")
    xdotool type --delay 60 "loadstarsystem(starsystems.aurin)"
    xdotool key Return
    sleep 0.1
    start=$(date +%s.%N)
    xdotool type --delay "$delay" "echo hello_world (1)"
    xdotool key Return
    echoed() { [ "$(console_lines "hello_world (1)")" -gt "$before" ]; }
    wait_for 120 "\"hello_world (1)\" typed at $delay ms per key" echoed
    now=$(date +%s.%N)
    note "$delay ms per key: the line printed $(awk -v a="$start" -v b="$now" 'BEGIN { printf "%.1f", b - a }') s after typing began"
  done
  dump typing-console
  # The console shows each typed line, then what it printed: only these, whole.
  if grep -n -e "Unknown command" -e "hello_world" -e "loadstarsystem" "$work/game.out" |
    grep -v -x -E '[0-9]+:(echo )?hello_world \(1\)|[0-9]+:loadstarsystem\(starsystems\.aurin\)'; then
    fail "stray or lost characters on the console (lines above)"
  fi
  [ "$(console_lines "echo hello_world (1)")" = 3 ] || fail "a typed line is missing"
  note "three lines typed at 30, 60 and 120 ms per key arrived whole"
}

# quit_to_main_menu PREFIX: F11's in-game menu (dump PREFIX-ingame-menu), its Quit to main menu;
# the main menu (PREFIX-menu-again).
quit_to_main_menu() {
  local x y
  open_ingame_menu "$1-ingame-menu"
  read -r x y < <(to_window 512 393)
  click_at "$x" "$y"
  wait_for 60 "the main menu after Quit to main menu" menu_fits "$1-menu-again"
}

# quit_and_expect_zero: Quit clicked on the main menu; the game ends with 0.
quit_and_expect_zero() {
  local x y
  read -r x y < <(button_centre 4)
  click_at "$x" "$y"
  expect_exit_zero Quit
}
# expect_exit_zero WHAT [SECONDS]: the game ends with 0 after WHAT, within SECONDS (default a
# minute, times the waits' slack).
expect_exit_zero() {
  local end=$((SECONDS + ${2:-$((60 * slack))}))
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -lt $end ] || fail "$1 did not end the game"
    sleep 0.2
  done
  local code=0
  wait "$game_pid" || code=$?
  game_pid=""
  [ $code -eq 0 ] || fail "the game ended with $code after $1"
  note "$1 ended the game with 0"
}

# pick_800x600_in_options PREFIX: on the main menu (dump PREFIX-menu), Options' resolution list
# gives 800 x 600; applied, the new layout holds the menu; Back returns to it.
# The list, once open, covers the Full screen box below the resolution box. A click not taken
# (no list opens, no menu shows) is repeated: where it lands again, the list's title row or the
# place below the main menu's buttons, a click taken late does nothing.
pick_800x600_in_options() {
  local prefix=$1 x y before try
  open_panel "$prefix" options
  read -r x y < <(to_window 590 222)
  list_open() {
    quick_dump now
    local d
    d=$(diff_of "$prefix-options" now 570 262 120 20)
    echo " (difference $d)" >"$work/why"
    at_least "$d" 15
  }
  for try in 1 2 3; do
    click_at "$x" "$y"
    within 15 list_open && break
    note "the resolution box's click $try opened no list$(cat "$work/why"); clicking again"
  done
  wait_for 30 "the resolution list" list_open
  dump "$prefix-resolution-list"
  before=$(console_lines "Video restart successful")
  # 800x600 is the list's second entry, below 640x480.
  read -r x y < <(to_window 589 276)
  click_at "$x" "$y"
  restarted() { [ "$(console_lines "Video restart successful")" -gt "$before" ]; }
  wait_for 60 "the video restart" restarted
  layout_w=800
  layout_h=600
  realign_menu
  measure_window
  dump "$prefix-options-800x600"
  read -r x y < <(to_window 512 575)
  for try in 1 2 3; do
    click_at "$x" "$y"
    within 30 menu_fits "$prefix-menu-800x600" && break
    note "Back click $try after the resolution's change not taken$(cat "$work/why"); clicking again"
  done
  wait_for 60 "the main menu in the 800x600 layout" menu_fits "$prefix-menu-800x600"
  note "Options: 800 x 600 applied, the menu fits"
}

# start_new_game PREFIX: New game clicked; waits for the first mission's first objective (one
# more time than before).
start_new_game() {
  local x y before
  before=$(console_lines "Event open: Patrol the Vessen system")
  read -r x y < <(button_centre 0)
  click_at "$x" "$y"
  opened() { [ "$(console_lines "Event open: Patrol the Vessen system")" -gt "$before" ]; }
  wait_for 120 "the first mission" opened
}

run_play() {
  local x y lit
  start_x
  start_game
  measure_window
  wait_for 60 "the main menu" menu_fits play-menu

  # Campaign: the description in its text, Start and Back; Back returns.
  # The first change under the buttons can come before the panel's text is drawn (a slow frame):
  # wait for the text, then keep that picture as the panel's reference for Back.
  open_panel play campaign
  description_shown() {
    quick_dump play-campaign
    read -r _ lit < <(region play-campaign 300 310 420 24)
    echo " (lit $lit per mille)" >"$work/why"
    at_least "$lit" 20
  }
  wait_for 30 "the campaign's description" description_shown
  dump play-campaign
  press_back play campaign
  note "Campaign showed the description, Back returned"

  pick_800x600_in_options play
  start_new_game play
  use_layout_coordinates
  wait_for 60 "the HUD" hud_shown play-flight
  note "New game reached flight"

  quit_to_main_menu play
  note "F11 opened the in-game menu, Quit to main menu returned"

  quit_and_expect_zero
}

# --- The campaign cases

# Seconds since the game was started; the input script's clock starts with it.
since_start() { awk -v a="$game_started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f\n", b - a }'; }
sleep_until() {  # sleep_until S: until S seconds since the game's start
  local left
  left=$(awk -v a="$game_started" -v b="$(date +%s.%N)" -v s="$1" 'BEGIN { printf "%.2f", a + s - b }')
  below 0 "$left" && sleep "$left"
  return 0
}
wav_seconds() { "$probe" seconds "$work/game.wav"; }
check_level() {  # check_level WHAT FROM TO: the recorded sound of that stretch is not silent
  local level
  level=$("$probe" level "$work/game.wav" "$2" "$3")
  at_least "$level" -45 || fail "the recorded sound is silent during $1 (${level} dBFS, $2 s to $3 s)"
  note "sound during $1: ${level} dBFS"
}

plus() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }
count_lines() { grep -c -e "^$1" "$work/game.out" || true; }  # lines of the output starting so
wait_for_line() {  # wait_for_line SECONDS LINE_START BEFORE: until more lines start so than BEFORE
  local start=$2 before=$3
  more_lines() { [ "$(count_lines "$start")" -gt "$before" ]; }
  wait_for "$1" "\"$start\"" more_lines
}

# The joystick's input script: its first button (fire) held from the first second to the end,
# so the guns fire whenever battle stations are on (only with hostile craft near) and the fight
# goes on until the target is lost; and at these seconds from the game's start the stick pushed
# right (yaw) for half a second and, two seconds later, left as long, which stops most of the
# turn (what is left of it dies down in the calm before the next push). The harness picks the
# push it measures: every 10 s while the flight starts, so that the check waits little for one,
# then every 30 s, so that the fight is seldom disturbed.
joy_pushes=(20 30 40)
for ((t = 60; t <= 1800; t += 30)); do joy_pushes+=("$t"); done
write_joystick_script() {
  local t
  echo "1000 joy button 0 down" >"$work/joystick.txt"
  for t in "${joy_pushes[@]}"; do
    echo "$((t * 1000)) joy axis 0 32767"
    echo "$((t * 1000 + 500)) joy axis 0 0"
    echo "$((t * 1000 + 2500)) joy axis 0 -32768"
    echo "$((t * 1000 + 3000)) joy axis 0 0"
  done >>"$work/joystick.txt"
}
# The dumps before a push start this many seconds before it: on a loaded machine a dump can take
# over three seconds, and two must be done before the push.
joy_lead=15
# The next push at least joy_lead + 0.5 s away.
next_joy_push() {
  local now t
  now=$(since_start)
  for t in "${joy_pushes[@]}"; do
    at_least "$t" "$(plus "$now" "$(plus "$joy_lead" 0.5)")" && { echo "$t"; return; }
  done
  fail "no push of the stick left in the input script"
}

# The picture's middle (layout coordinates).
middle_region=(200 120 400 300)
# The sky between the message window and the middle of the picture (where the mission's titles
# come and go and the crosshair stays), left of the radar and the system's name (layout
# coordinates).
sky_band=(0 95 640 175)
# The player's status panel (its shield rings and frame): about 60 per mille of it is lit, the
# sky alone a few.
status_panel=(10 470 250 120)

# status_panel_drawn NAME: a new dump NAME (only measured) has the status panel's frame and
# backdrop where it belongs, whatever its shield rings show (red and dim when the craft is hurt);
# gone, the place is as dark as the sky (the craft shot down).
status_panel_drawn() {
  quick_dump "$1"
  local mean
  read -r mean _ < <(region "$1" "${status_panel[@]}")
  echo " (the status panel's place luma $mean)" >"$work/why"
  at_least "$mean" 15
}
hud_shown() {  # hud_shown NAME: a new dump NAME shows the player's status panel (kept)
  quick_dump "$1"
  local lit
  read -r _ lit < <(region "$1" "${status_panel[@]}")
  echo " (the status panel lit $lit per mille)" >"$work/why"
  at_least "$lit" 40 && keep "$1"
}

# Flight with the HUD: the sky lit, the player's status panel and the speed dial drawn where the
# 800 x 600 layout puts them (each region changes when left Alt+H hides the HUD, and the panel
# shows again with the next left Alt+H), a radio line in the message window.
check_flight() {
  local name=$1 mean
  # The radio's message window (it stays with the HUD hidden): a line of text lit in it.
  radio_line_shown() {
    dump "$name"
    local lit
    read -r _ lit < <(region "$name" 80 25 480 30)
    echo " (lit $lit per mille)" >"$work/why"
    at_least "$lit" 10
  }
  wait_for 60 "a radio line in the message window" radio_line_shown
  read -r mean _ < <(region "$name" "${middle_region[@]}")
  at_least "$mean" 3 || fail "$name: no sky where the picture belongs (luma $mean)"
  hud_hidden() {
    dump "$name-no-hud"
    local panel dial
    panel=$(diff_of "$name" "$name-no-hud" "${status_panel[@]}")
    dial=$(diff_of "$name" "$name-no-hud" 340 490 120 110)
    echo " (change: status panel $panel, speed dial $dial)" >"$work/why"
    at_least "$panel" 6 && at_least "$dial" 6
  }
  with_alt h 30 "the HUD's status panel and speed dial to hide (left Alt+H)" hud_hidden
  with_alt h 30 "the HUD to show again (left Alt+H)" hud_shown "$name-hud-again"
}

# The stick turns the craft: the sky's picture, followed over dumps taken one after another
# (each shift small enough to be found; on a busy machine a dump takes over a second, so each is
# timed), moves sideways after the push far from where its motion before would have taken it: a
# turn given before (by the last push, of which the push the other way stops most, or the
# pointer) goes on slowly. The last two dumps done before the push give that motion; the dumps up to 2.4 s
# after the push (before the stick's push the other way) give the largest departure from it,
# which must exceed win_w / 20 (the craft's turn swings, so its side is not checked; a slow
# frame rate sees the turn late, a quick one far). The pointer rests in the picture's middle,
# where the mouse does not steer.
timed_dump() {  # timed_dump NAME: a quick dump; prints the seconds from the push to its middle
  local from
  from=$(since_start)
  quick_dump "$1"
  awk -v a="$from" -v b="$(since_start)" -v t="$t0" 'BEGIN { printf "%.2f\n", (a + b) / 2 - t }'
}
# A push the game did not see whole (on a busy machine a frame can outlast it) is followed by the
# next one, three at most.
check_joystick_turn() {
  local push t0 rate turn
  for push in 1 2 3; do
    measure_joystick_turn
    [ "$turn" -ge $((win_w / 20)) ] && return 0
    note "joystick: the push at $t0 s moved the sky only $turn pixels away from its motion ($rate pixels a second); the next push"
  done
  fail "the joystick's stick did not turn the craft in three pushes (the last up to $turn pixels away from the motion before it, $rate pixels a second)"
}
# measure_joystick_turn: one push measured; sets t0 (its time), rate and turn (the largest
# departure from the motion before it, pixels).
measure_joystick_turn() {
  local most shift sum=0 at0="" at1="" at took n=0 previous=joystick-before try
  turn=0
  most=$((win_w * 2 / 5))
  # Two dumps done before the push: dumps from joy_lead s before it, one after the other, until
  # the next would end too late (a busy machine's dump can take seconds); the last two count.
  # When fewer than two were done in time, the next push.
  for try in 1 2 3 4 5; do
    t0=$(next_joy_push)
    sleep_until "$(plus "$t0" "-$joy_lead")"
    at0=""
    at1=""
    took=0
    while below "$(plus "$(since_start)" "$took")" "$(plus "$t0" -0.5)"; do
      local from at
      from=$(since_start)
      at=$(timed_dump joystick-next)
      took=$(awk -v a="$from" -v b="$(since_start)" 'BEGIN { print b - a }')
      # A dump slower than the one before can end after the push: it does not count.
      below "$(since_start)" "$t0" || break
      [ -z "$at1" ] || cp "$work/dumps/joystick-still.xwd" "$work/dumps/joystick-before.xwd"
      cp "$work/dumps/joystick-next.xwd" "$work/dumps/joystick-still.xwd"
      at0=$at1
      at1=$at
    done
    [ -n "$at0" ] && break
    # The dumps for the next push start earlier: 5 s, or enough for three dumps as slow as this.
    joy_lead=$(awk -v t="$took" -v l="$joy_lead" 'BEGIN { n = int(3 * t + 1.5); print (n > l + 5 ? n : l + 5) }')
    note "the dumps before the stick's push at $t0 s were not done in time (a dump took $took s); the next push, dumps from $joy_lead s before it"
    [ $try -lt 5 ] || fail "the dumps before the stick's push were not done in time five times"
  done
  read -r shift _ < <(shift_of joystick-before joystick-still "$most")
  rate=$(awk -v s="$shift" -v a="$at0" -v b="$at1" 'BEGIN { print s / (b - a) }')
  local taken="$at0 $at1"
  sleep_until "$(plus "$t0" 0.3)"
  # At least one dump after the push, however late: the push the other way stops the turn but
  # does not undo it.
  while [ $n -eq 0 ] || below "$(since_start)" "$(plus "$t0" 2.4)"; do
    at=$(timed_dump "joystick-after$n")
    taken="$taken $at"
    read -r shift _ < <(shift_of "$previous" "joystick-after$n" "$most")
    previous=joystick-after$n
    n=$((n + 1))
    # The departure from the motion before the push.
    sum=$((sum + shift))
    turn=$(awk -v s="$sum" -v r="$rate" -v t="$at" -v t1="$at1" -v best="$turn" \
      'BEGIN { d = s - r * (t - t1); if (d < 0) d = -d; print (d > best ? int(d) : best) }')
  done
  "$probe" png "$work/dumps/joystick-still.xwd" "$shots/joystick-still.png"
  "$probe" png "$work/dumps/$previous.xwd" "$shots/joystick-turn.png"
  note "joystick: the sky moved $rate pixels a second before the push; after it, up to $turn pixels away from that motion (dumps at $taken s from the push)"
}
shift_of() {  # shift_of A B MOST: "DX DIFF" of the sky band from dump A to dump B
  # shellcheck disable=SC2046
  "$probe" shift "$work/dumps/$1.xwd" "$work/dumps/$2.xwd" $(to_window "${sky_band[@]}") "$3"
}

# The pointer to the middle of the picture: in flight the mouse steers when it is away from it.
centre_pointer() {
  local x y
  read -r x y < <(to_window $((layout_w / 2)) $((layout_h / 2)))
  pointer_to "$x" "$y"
}

# Presses a key with the window focused.
press() {
  xdotool windowfocus --sync "$win"
  xdotool key "$@"
}
# Presses a key N times, a little apart (each press is seen by its own frames).
press_times() {
  local i
  for ((i = 0; i < $2; ++i)); do
    press "$1"
    sleep 0.4
  done
}
# with_alt KEY SECONDS WHAT CONDITION...: presses the key with left Alt held and waits for the
# condition (as wait_for). The game reads Alt as held at the frame that takes the key, which on
# a busy machine can come late: Alt stays down until the key's effect is seen.
with_alt() {
  local key=$1
  shift
  xdotool windowfocus --sync "$win"
  xdotool keydown Alt_L
  sleep 0.5
  xdotool key "$key"
  wait_for "$@"
  xdotool keyup Alt_L
}

# A map's screen: its buttons at the top left (Exit lit) and no HUD; how lit the place of the
# Tactical button (the star map's, right of the others) is goes into map_tactical.
map_screen() {  # map_screen NAME
  quick_dump "$1"
  local exit panel
  read -r _ exit < <(region "$1" 12 12 80 14)
  read -r panel _ < <(region "$1" "${status_panel[@]}")
  read -r _ map_tactical < <(region "$1" 500 35 70 12)
  echo " (Exit lit $exit per mille, the status panel's place luma $panel, Tactical lit $map_tactical per mille)" >"$work/why"
  at_least "$exit" 15 && below "$panel" 15
}
# The system map's screen: no Tactical button.
map_shown() { map_screen "$1" && below "$map_tactical" 10 && keep "$1"; }
# The function panel's tactical button (left of the speed dial's bottom) opens the system map.
click_tactical() {
  local x y
  read -r x y < <(layout_to_window $((layout_w / 2 - 23)) $((layout_h - 51)))
  click_at "$x" "$y"
}
# The map's Exit button returns to the flight; the pointer goes back to the middle soon after,
# where it does not steer. When the map still shows (its Exit lit, no status panel) a few seconds
# later, the click was not taken and is made again with the pointer kept on Exit a little longer.
leave_map() {
  local x y try
  read -r x y < <(to_window 24 17)
  still_on_map() {
    quick_dump still-map
    local exit panel
    read -r _ exit < <(region still-map 12 12 80 14)
    read -r panel _ < <(region still-map "${status_panel[@]}")
    at_least "$exit" 15 && below "$panel" 15
  }
  for try in 0 1 2; do
    click_at "$x" "$y"
    sleep "0.$((2 + try * 4))"
    centre_pointer
    within 3 hud_shown after-map && return
    if ! still_on_map; then within 10 hud_shown after-map && return; fi
    note "the map's Exit click was not taken; clicking again"
  done
  fail "the map's Exit did not return to the flight$(cat "$work/why" 2>/dev/null)"
}

check_system_map() {
  local stars
  click_tactical
  wait_for 30 "the system map" map_shown system-map
  read -r _ stars < <(region system-map 0 60 800 540)
  at_least "$stars" 1 || fail "the system map shows no stars (lit $stars per mille)"
  leave_map
  note "the tactical button opened the system map"
}

# Y seven times: the Aurin gate approach (past the wingman, the Heron pair, the carrier and the
# two other gates' approaches) targeted; then P: the autopilot cruises there on the hyperdrive.
# Time keeps its pace: sped up (F8) on a slow frame rate, the craft dropped out of the cruise
# onto the gate approach's beacon and destroyed it, and the objective could not complete.
target_aurin_gate() {
  press_times y 7
  dump cruise-target
}
cruise_to_aurin_gate() {
  local arrived
  arrived=$(count_lines "Event complete: Fly to the Aurin gate approach")
  press p
  wait_for_line 180 "Event complete: Fly to the Aurin gate approach" "$arrived"
  dump aurin-gate-approach
  note "the autopilot cruised to the Aurin gate approach"
}

# The raider scout at the gate, fought as a player fights it: M (hostile craft only) and U (the
# nearest) target it, 1 picks the guns, which the stick's button (held since the start) fires
# while battle stations are on; 8 held fires the seeker missiles too. V lets the pointer steer
# (the craft turns towards it), and the pointer turns the craft onto the scout
# (turn_onto_target). The throttle follows where the scout is, so that the craft never flies
# away from it while it turns: the craft leaves the cruise fast, and X (match speed) slows it to
# the scout's speed at once; while the scout is ahead and not close (its bracket narrow) A held
# gives some throttle and the craft closes in (seen ahead two rounds running: the cursor over a
# title can break it into marks); once the scout is close (its bracket wide) or has left the
# picture's middle for two rounds, X matches its speed again. The recorded sound of the
# fight is not silent.
shoot_down_scout() {
  local before from to closing=0 away=0 ahead=0 near_span
  before=$(count_lines "Event complete: Destroy the raider scout")
  from=$(wav_seconds)
  press m
  sleep 0.4
  press u
  sleep 0.4
  press 1
  sleep 0.4
  press x
  sleep 0.4
  press v
  # The target's marks are red once the targeting computer has locked on (about 3 s after U;
  # before, the lock's corners and arrow are yellow).
  scout_marked() {
    quick_dump combat-target
    local n yellow
    read -r _ _ n _ < <(find_mark combat-target ff0000)
    read -r _ _ yellow _ < <(find_mark combat-target ffff00)
    echo " (red $n pixels, yellow $yellow)" >"$work/why"
    [ "$n" -gt 0 ] && [ "$yellow" -eq 0 ]
  }
  wait_for 30 "the scout's red bracket or arrow" scout_marked
  "$probe" png "$work/dumps/combat-target.xwd" "$shots/combat-target.png"
  xdotool keydown 8
  # The bracket's width at about 200 m.
  near_span=$(awk -v s="$scale" -v w="$layout_w" 'BEGIN { print int(w * s / 12) }')
  fight_speed() {
    [ "$(count_lines "Event complete: Destroy the raider scout")" -gt "$before" ] && return 0
    local near=0
    if [ -n "$mark_offset" ] && [ "$mark_offset" -lt $((win_w / 5)) ]; then
      away=0
      if [ "$mark_offset" -lt $((win_w / 10)) ]; then ahead=$((ahead + 1)); else ahead=0; fi
      [ "$mark_span" -gt "$near_span" ] && near=1
    else
      away=$((away + 1))
      ahead=0
    fi
    if [ $closing -eq 0 ] && [ $ahead -ge 2 ] && [ $near -eq 0 ]; then
      xdotool keydown a
      sleep 0.6
      xdotool keyup a
      closing=1
      fight_note "A: closing in"
    elif [ $closing -eq 1 ] && { [ $away -ge 2 ] || [ $near -eq 1 ]; }; then
      press x
      closing=0
      fight_note "X: matching its speed (near $near, rounds away from the middle $away)"
    fi
    return 1
  }
  turn_onto_target 150 ff0000 fight_speed
  xdotool keyup 8
  centre_pointer
  to=$(wav_seconds)
  dump combat-destroyed
  check_level combat "$from" "$to"
  press m
  note "the guns shot the raider scout down"
}

# Where find_mark looks (layout coordinates, "X Y W H" each): the picture between the message
# window at the top and the status panels at the bottom but the radar at the top right, and
# between the panels down to the speed dial (where the ring's lower arrow lies).
mark_regions() {
  echo "0 95 $((layout_w - 160)) $((layout_h - 250))"
  echo "$((layout_w - 160)) 155 160 $((layout_h - 310))"
  echo "$((layout_w / 2 - 115)) $((layout_h - 155)) 230 50"
}
# find_mark NAME HUE: "X Y N SPAN PANEL", the middle in window pixels of the HUD's marks of that
# hue in the dump NAME, their pixels and the larger side of the box round them ("-1 -1 0 0" when
# none), and the mean luma of the player's status panel's place. A mark is a shape no larger than
# the corner picture of the brackets and arrows (32 layout pixels): the shots' trails and the
# hits' flashes are larger. One reading of the dump measures it all.
find_mark() {
  local region most
  most=$(awk -v s="$scale" 'BEGIN { print int(34 * s) }')
  {
    while read -r region; do
      # shellcheck disable=SC2086
      echo "mark $(to_window $region) $2 $most"
    done < <(mark_regions)
    echo "region $(to_window "${status_panel[@]}")"
  } | "$probe" each "$work/dumps/$1.xwd" | awk '{ for (i = 1; i <= NF; ++i) v[++k] = $i } END {
    n = 0; sx = 0; sy = 0; span = 0
    for (i = 1; i < k - 1; i += 4) {
      if (v[i + 2] == 0) continue
      n += v[i + 2]; sx += v[i] * v[i + 2]; sy += v[i + 1] * v[i + 2]
      if (v[i + 3] > span) span = v[i + 3]
    }
    if (n == 0) printf "-1 -1 0 0"; else printf "%d %d %d %d", sx / n, sy / n, n, span
    printf " %s\n", v[k - 1]
  }'
}

# The fight's rounds, one line each (kept beside the dumps, the last shown when it fails).
fight_note() { echo "$(since_start) $*" >>"$work/fight.log"; }

# turn_onto_target SECONDS HUE DONE: until DONE succeeds (or fail after SECONDS), the pointer turns
# the craft towards its target (marked in HUE), as a player keeps the target in the middle of
# the picture. Each round a dump shows where the target is: its red bracket, and the red arrow
# on the ring round the picture's middle that points its way while it is far off the middle or
# behind (find_mark). The craft turns towards the pointer at about 8 radians a second times the
# pointer's offset over the picture's width, and the picture is about 1.1 radians wide. For a
# target near the middle the pointer goes a part of the way towards it, a part that shrinks as
# rounds take longer on a busy machine, so that a round's turn does not overshoot; towards one
# farther off, or where the target was last seen when no mark shows (none when it was last seen
# near the middle: a title or the cursor hides it), the craft turns steadily, up to 0.2 radians
# a round and 0.5 a second, by a yaw or a pitch alone. Straight behind, the arrow swings from side to side with small turns: the steady turn
# keeps its way until the target has come into view, or the marks have lain against that way
# for three rounds. (At a low frame rate the game turns the craft faster than that and the turn
# grows, so the gains stay small.) DONE may read mark_offset (the last mark's distance from the
# middle in window pixels, empty when none showed), mark_span (its size) and panel_luma (the
# status panel's place in the last round's picture, empty before the first).
mark_offset=""
mark_span=0
panel_luma=""
turn_onto_target() {
  local limit=$1 hue=$2 done=$3 end cx cy ring_x ring_y mx my n px py took view_w
  local last_x=1 last_y=0 way_x=0 way_y=0 contra=0 from
  end=$((SECONDS + limit * slack))
  rm -f "$work/fight.log"
  read -r cx cy < <(to_window $((layout_w / 2)) $((layout_h / 2)))
  ring_x=$(awk -v s="$scale" -v w="$layout_w" 'BEGIN { print int(0.2 * w * s) }')
  ring_y=$(awk -v s="$scale" -v h="$layout_h" 'BEGIN { print int(0.2 * h * s) }')
  view_w=$(awk -v s="$scale" -v w="$layout_w" 'BEGIN { print int(w * s) }')
  took=1
  panel_luma=""
  until "$done"; do
    [ $SECONDS -lt $end ] || fail "timed out after $((limit * slack))s turning onto the target (the last rounds: $(tail -n 6 "$work/fight.log" | tr '\n' ';'))"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the fight"
    from=$(since_start)
    quick_dump fight
    read -r mx my n mark_span panel_luma < <(find_mark fight "$hue")
    [ -z "${FIGHT_DUMPS:-}" ] || "$probe" png "$work/dumps/fight.xwd" "$shots/fight-$from.png"
    # "PX PY WX WY CONTRA": the pointer, the steady turn's way (0 0 while the target is in view)
    # and the rounds since when the marks lie against it.
    read -r px py way_x way_y contra < <(awk -v cx="$cx" -v cy="$cy" -v mx="$mx" -v my="$my" \
      -v n="$n" -v lx="$last_x" -v ly="$last_y" -v wx="$way_x" -v wy="$way_y" -v c="$contra" \
      -v rx="$ring_x" -v ry="$ring_y" -v t="$took" -v vw="$view_w" \
      'BEGIN {
         ex = mx - cx; ey = my - cy
         if (n > 0 && (ex / rx) ^ 2 + (ey / ry) ^ 2 < 1) {
           g = 0.07 / t; if (g > 0.3) g = 0.3
           px = g * ex; py = g * ey
           # Never quite in the middle: there the craft keeps a turn it had.
           l = sqrt(px * px + py * py)
           if (l < 2) { if (l == 0) { px = 0; py = -1; l = 1 } px *= 2 / l; py *= 2 / l }
           printf "%d %d 0 0 0\n", cx + px, cy + py
           exit
         }
         if (n == 0) {
           # Hidden near the middle (behind a title or the cursor): no turn.
           if ((lx / rx) ^ 2 + (ly / ry) ^ 2 < 1 && wx == 0 && wy == 0) {
             printf "%d %d 0 0 0\n", cx, cy - 2
             exit
           }
           ex = lx; ey = ly
         }
         # Along the nearer axis only (a yaw or a pitch): towards a slanted pointer the craft
         # rolls as it turns, and the target then circles round the middle.
         if (ex * ex >= ey * ey) { ex = ex < 0 ? -1 : 1; ey = 0 } else { ey = ey < 0 ? -1 : 1; ex = 0 }
         if (wx != 0 || wy != 0) {
           c = wx * ex + wy * ey < 0 ? c + 1 : 0
           if (c < 3) { ex = wx; ey = wy } else c = 0
         }
         w = 0.2 / t; if (w > 0.5) w = 0.5
         r = w * vw / 8
         printf "%d %d %.3f %.3f %d\n", cx + r * ex, cy + r * ey, ex, ey, c
       }')
    pointer_to "$px" "$py"
    mark_offset=""
    if [ "$n" -gt 0 ]; then
      last_x=$((mx - cx))
      last_y=$((my - cy))
      mark_offset=$(awk -v x="$last_x" -v y="$last_y" 'BEGIN { print int(sqrt(x * x + y * y)) }')
    fi
    fight_note "mark $((mx - cx)) $((my - cy)) pixels $n span $mark_span; pointer $((px - cx)) $((py - cy)); round ${took}s"
    took=$(awk -v a="$from" -v b="$(since_start)" 'BEGIN { print b - a }')
  done
}

# press_until PATTERN TRIES SECONDS KEY...: the keys in turn, half a second apart, until the game
# prints a new line starting with PATTERN (each try waits up to SECONDS for it); fails after TRIES
# tries.
press_until() {
  local pattern=$1 tries=$2 seconds=$3 before try key
  shift 3
  before=$(count_lines "$pattern")
  line_grew() { [ "$(count_lines "$pattern")" -gt "$before" ]; }
  for ((try = 0; try < tries; ++try)); do
    local gap=""
    for key in "$@"; do
      [ -z "$gap" ] || sleep 0.5
      gap=1
      press "$key"
    done
    within "$seconds" line_grew && return 0
  done
  return 1
}

# The Aurin gate: T steps through what is near until J jumps (J acts only on a gate); the gate
# leads into hyperspace, whose sky and the HUD show.
jump_into_hyperspace() {
  press_until "Event player_jump: " 8 5 t j || fail "T and J did not jump through the gate"
  grep -q "^Processing file starsystems.hyperspace" "$work/game.out" ||
    fail "the Aurin gate did not lead into hyperspace"
  wait_for 30 "the flight in hyperspace" hud_shown jump-hyperspace
  local mean
  read -r mean _ < <(region jump-hyperspace "${middle_region[@]}")
  at_least "$mean" 3 || fail "jump-hyperspace: no sky where the picture belongs (luma $mean)"
  note "T and J jumped through the Aurin gate into hyperspace"
}

# In hyperspace the function panel's tactical button opens the star map: its buttons at the top
# left (Exit lit) with its own Tactical button right of the others, no HUD; the star systems'
# connections drawn in green over the sky, and the rings of the sides' home areas in their
# sides' colours (game/scripts/affiliations: the coalition's blue, the raiders' red, the
# traders' yellow), the rings also in the lower left corner, which no connection of the demo
# galaxy crosses. Exit returns.
tint() {  # tint NAME LX LY LW LH HUE: per mille of the region's pixels of that hue
  # shellcheck disable=SC2046
  "$probe" tint "$work/dumps/$1.xwd" $(to_window "$2" "$3" "$4" "$5") "$6"
}
side_colours=(coalition:5aaaff raiders:e63c28 traders:f0c850)
star_map_shown() { map_screen "$1" && at_least "$map_tactical" 15 && keep "$1"; }  # star_map_shown NAME
open_star_map() {  # open_star_map NAME: the tactical button in hyperspace; the picture NAME
  click_tactical
  wait_for 30 "the star map" star_map_shown "$1"
}
check_star_map() {
  local lines rings=0 side colour over corner missing=""
  open_star_map star-map
  lines=$(tint star-map 0 60 800 540 g)
  note "the star map: green over the map $lines per mille"
  # The connections are thin dim lines: about 2 per mille of the map's pixels.
  at_least "$lines" 1 || fail "the star map shows no connections (green $lines per mille)"
  for side in "${side_colours[@]}"; do
    colour=${side#*:}
    over=$(tint star-map 0 60 800 540 "$colour")
    corner=$(tint star-map 0 475 200 125 "$colour")
    note "the star map: the colour of ${side%%:*} over the map $over per mille, in its lower left corner $corner"
    rings=$((rings + corner))
    # Each ring is a thin line: over a per mille of the map's pixels.
    at_least "$over" 1 || missing="$missing ${side%%:*}"
  done
  [ -z "$missing" ] || fail "the star map shows no ring in the colour of:$missing"
  at_least "$rings" 4 || fail "the star map shows no rings in its lower left corner (the sides' colours $rings per mille)"
  note "the star map shows each side's ring in its colour"
  leave_map
  note "the tactical button opened the star map in hyperspace"
}

# restart_from_death_menu N DUMP: the death menu, centred in the layout (its captions lit, the
# status panel gone: dump DUMP), and its Restart clicked until mission N loads again. Leaves the
# count of mission N's loads before the click in restart_loads_before.
restart_from_death_menu() {
  local mission=$1 name=$2 x y try
  death_menu_shown() {
    dump "$name"
    local lit panel
    read -r _ lit < <(region "$name" $((layout_w / 2 - 70)) $((layout_h / 2 - 44)) 140 46)
    read -r panel _ < <(region "$name" "${status_panel[@]}")
    echo " (the captions lit $lit per mille, the status panel's place luma $panel)" >"$work/why"
    at_least "$lit" 100 && below "$panel" 15
  }
  wait_for 60 "the death menu" death_menu_shown
  restart_loads_before=$(count_lines "Loading mission missions.demo$mission")
  read -r x y < <(to_window $((layout_w / 2)) $((layout_h / 2 - 27)))
  restarted() { [ "$(count_lines "Loading mission missions.demo$mission")" -gt "$restart_loads_before" ]; }
  # The menu takes clicks once its captions have faded in.
  for ((try = 0; try < 6; ++try)); do
    click_at "$x" "$y"
    within 5 restarted && break
  done
  restarted || fail "the death menu's Restart did not load mission $mission again"
  note "the death menu's Restart loaded mission $mission again"
}

# Left Alt+K, typed quickly as xdotool types it (Alt down, K down, Alt up, K up: on a slow frame
# a read of the keys can fall among them): the player's craft is lost; the death menu shows (its
# captions lit, no HUD) and its Restart replays the mission from the launch.
die_and_restart() {
  local patrols
  press alt+k
  patrols=$(count_lines "Event open: Patrol the Vessen system")
  restart_from_death_menu 1 death-menu
  wait_for_line 120 "Event open: Patrol the Vessen system" "$patrols"
  centre_pointer
  check_flight restarted
  note "the death menu's Restart replayed the mission"
}

# Beside the carrier after the launch: Y four times (past the wingman and the Heron pair) targets
# the carrier, B asks to dock; its tractor beam draws the craft in until it docks. N's camera
# sequence (the HUD hidden, black bars above and below the picture) shows the craft from outside
# as it closes in on the carrier: N is pressed again whenever a sequence has ended, and the last
# picture of a sequence before the craft is aboard is kept (the README's docking picture).
dock_with_carrier() {
  local before seen=0
  before=$(count_lines "Event dock: ")
  press_times y 4
  dump dock-target
  press b
  docked() { [ "$(count_lines "Event dock: ")" -gt "$before" ]; }
  # The black bar of the camera sequence: the bottom eighth of the window dark (the HUD's panels
  # lie there in flight).
  sequence_shown() {
    local bar
    quick_dump dock-now
    read -r bar _ < <(region_in_window dock-now 0 $((win_h * 7 / 8)) "$win_w" $((win_h / 8)))
    below "$bar" 2
  }
  local end=$((SECONDS + 180 * slack))
  # N at once: the craft can be aboard within a few of a large window's dumps on a busy machine.
  press n
  until docked; do
    [ $SECONDS -lt $end ] || fail "timed out after $((180 * slack))s waiting for the craft to dock"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for the craft to dock"
    # A sequence once started shows within a few frames; a dump that shows it before the craft
    # is aboard is kept.
    if within 10 sequence_shown; then
      docked && break
      cp "$work/dumps/dock-now.xwd" "$work/dumps/docking.xwd"
      seen=1
    else
      docked && break
      press n
    fi
  done
  [ $seen -eq 1 ] || fail "N's camera sequence was not seen while the craft was drawn in"
  "$probe" png "$work/dumps/docking.xwd" "$shots/docking.png"
  # Docking ends a running camera sequence and shows the HUD again, with no key pressed.
  wait_for 15 "the HUD after docking during N's camera sequence" hud_shown docked
  note "B docked the craft in the carrier (N's camera sequence seen)"
}

# F11: the in-game menu (its grey backdrop beside the buttons).
open_ingame_menu() {
  press F11
  realign_menu
  ingame_menu_shown() {
    dump "$1"
    local luma
    luma=$(mean_of "$1" 330 420 60 40)
    echo " (the backdrop's luma $luma)" >"$work/why"
    at_least "$luma" 40
  }
  wait_for 30 "the in-game menu" ingame_menu_shown "$1"
}

# exit_from_ingame_menu: F11's menu, its Exit: the game ends with 0.
exit_from_ingame_menu() {
  local x y
  open_ingame_menu campaign-ingame-exit
  read -r x y < <(to_window 512 493)
  click_at "$x" "$y"
  expect_exit_zero "Exit"
}

# The game started in an 800 x 600 layout (full screen over the X screen, so the window is as
# small as the screen) and its main menu shown: the cases that do not pick the resolution in
# Options start so, with the joystick's input script.
start_in_800x600() {
  write_joystick_script
  game_args=(--no-intro --exec "vid_mode(800,600,1)" --input-script "$work/joystick.txt")
  start_x
  start_game
  wait_for 60 "the 800 x 600 layout" grep -q -x "Video restart successful" "$work/game.out"
  layout_w=800
  layout_h=600
  realign_menu
  wait_for 120 "the main menu" menu_fits campaign-menu
}

# New game to flight: the first mission's first objective, the HUD's status panel.
new_game_to_flight() {
  start_new_game campaign
  use_layout_coordinates
  centre_pointer
  wait_for 60 "the HUD" hud_shown flight-start
  note "New game reached flight with the HUD"
}

# campaign_fight: New game, flight with the HUD, the system map, the stick's turn, the cruise to
# the Aurin gate, the raider scout shot down by the joystick's button (the fight heard); F11's
# Exit ends the game with 0. The flight's own checks (check_flight) are campaign_death's, after
# its Restart: here they would only delay the fight.
run_campaign_fight() {
  start_in_800x600
  new_game_to_flight
  check_system_map
  # Targeted while the stick's next push is awaited.
  target_aurin_gate
  check_joystick_turn
  cruise_to_aurin_gate
  shoot_down_scout
  exit_from_ingame_menu
}

# campaign_travel: New game, the cruise to the Aurin gate, the jump into hyperspace, the star map;
# F11's Exit.
run_campaign_travel() {
  start_in_800x600
  new_game_to_flight
  target_aurin_gate
  cruise_to_aurin_gate
  jump_into_hyperspace
  check_star_map
  exit_from_ingame_menu
}

# campaign_death: the intro's picture, Options' resolution (the menu's music heard; the window
# then resized to --window's size), New game, death and the death menu's Restart, docking in the
# carrier, F11's Quit to main menu, Quit.
run_campaign_death() {
  local music_from music_to
  start_x
  start_game
  measure_window
  wait_for 60 "the main menu" menu_fits campaign-menu
  music_from=$(wav_seconds)
  pick_800x600_in_options campaign
  music_to=$(wav_seconds)
  check_level "the menu's music" "$music_from" "$music_to"
  if [ -n "$window" ]; then
    xdotool windowsize "$win" "${window%x*}" "${window#*x}"
    is_window_size() { measure_window; [ "${win_w}x$win_h" = "$window" ]; }
    wait_for 30 "the window resized to $window" is_window_size
    wait_for 60 "the main menu in the resized window" menu_fits "campaign-menu-$window"
    note "the window resized to $window, the menu fits"
  fi

  new_game_to_flight
  die_and_restart
  dock_with_carrier

  # Quit to main menu returns; Quit ends the game with 0.
  quit_to_main_menu campaign
  note "F11 opened the in-game menu, Quit to main menu returned"
  quit_and_expect_zero
}

# --- The windows' tour

# tour_shot NAME LX LY LW LH: once the layout's rectangle has changed against the last picture
# (the window opened), the picture tour-NAME; it becomes the next step's reference.
tour_ref=""
tour_shot() {
  local name=$1
  shift
  changed() {
    quick_dump now
    # shellcheck disable=SC2046
    at_least "$("$probe" diff "$work/dumps/$tour_ref.xwd" "$work/dumps/now.xwd" $(layout_to_window "$@"))" 3
  }
  # A window that shows no change there is still pictured: the picture says what went wrong.
  if [ -n "$tour_ref" ] && ! within 20 changed "$@"; then
    note "tour: $name: no change of the picture at layout ($1,$2)"
  fi
  # Windows fade in: the picture once it has settled.
  sleep 1.5
  dump "tour-$name"
  tour_ref="tour-$name"
  note "tour: $name"
}
# tour_click LX LY: a click at a point of the layout.
tour_click() {
  local x y
  read -r x y < <(layout_to_window "$1" "$2")
  click_at "$x" "$y"
}

# The menus are laid out for 1024 x 768 and centred in the layout (realign_menu); the flight's
# windows stand at the layout's edges and the function buttons on the speed dial, bottom centre.
run_windows() {
  local w=${screen%x*} h=${screen#*x} y i
  game_args=(--no-intro --exec "vid_mode($w,$h,1)")
  start_x
  start_game
  wait_for 60 "the ${screen} layout" grep -q -x "Video restart successful" "$work/game.out"
  layout_w=$w
  layout_h=$h
  realign_menu
  measure_window
  wait_for 120 "the main menu" menu_fits windows-menu
  tour_shot main-menu 0 0 "$w" "$h"

  # The campaign panel, then back; options with each of its lists open in turn. An open list
  # closes only by a pick (which would change the setting) and drops over the boxes below it:
  # the lists open from the lowest box up.
  tour_click $((512 + menu_dx)) $((button_ys[1] + 13 + menu_dy))
  tour_shot campaign $((300 + menu_dx)) $((200 + menu_dy)) 420 300
  tour_click $((512 + menu_dx)) $((575 + menu_dy))
  tour_shot main-menu-again $((300 + menu_dx)) $((200 + menu_dy)) 420 300
  tour_click $((512 + menu_dx)) $((button_ys[2] + 13 + menu_dy))
  tour_shot options $((300 + menu_dx)) $((200 + menu_dy)) 420 300
  i=5
  for y in 390 345 300 255 210; do
    tour_click $((590 + menu_dx)) $((y + 12 + menu_dy))
    tour_shot "options-list$i" $((500 + menu_dx)) $((y + 25 + menu_dy)) 180 60
    i=$((i - 1))
  done
  tour_click $((512 + menu_dx)) $((575 + menu_dy))
  tour_shot main-menu-back $((300 + menu_dx)) $((200 + menu_dy)) 420 300

  # New game: the flight with a radio line, then a target (T) and its panel.
  start_new_game tour
  use_layout_coordinates
  centre_pointer
  status_panel=(10 $((h - 130)) 250 120)
  wait_for 60 "the HUD" hud_shown tour-flight-start
  tour_ref=tour-flight-start
  radio_shown() {
    quick_dump now
    local lit
    read -r _ lit < <(region now 80 25 480 30)
    at_least "$lit" 10
  }
  wait_for 60 "a radio line" radio_shown
  tour_shot flight-radio 0 0 "$w" "$h"
  press t
  tour_shot flight-target $((w - 270)) $((h - 150)) 260 140
  # The target panel's COMM button: Kestrel Two's conversation, answered with its last reply
  # each time until it is over (tour-conversation-replies: its first reply buttons).
  tour_click $((w - 220)) $((h - 16))
  tour_shot conversation 0 0 $((w / 2)) 200
  answer_conversation tour-conversation-replies
  tour_shot conversation-closed 0 0 $((w / 2)) 200

  # The function buttons on the speed dial: the hyperdrive list, the objectives and the cargo
  # window (a second click on a button brings its window to the front and leaves it open, so the
  # three end open together, each in its own place below the message frames), then the system
  # map and its Exit.
  local cx=$((w / 2)) fb=$h
  tour_click $((cx - 23)) $((fb - 79))
  tour_shot hyperdrive-list 0 130 "$w" $((h / 2))
  tour_click $((cx - 23)) $((fb - 79))
  tour_shot hyperdrive-list-closed 0 130 "$w" $((h / 2))
  tour_click $((cx + 5)) $((fb - 78))
  tour_shot objectives 0 130 "$w" $((h / 2))
  tour_click $((cx + 5)) $((fb - 78))
  tour_shot objectives-closed 0 130 "$w" $((h / 2))
  tour_click $((cx + 6)) $((fb - 49))
  tour_shot cargo 0 130 "$w" $((h / 2))
  tour_click $((cx + 6)) $((fb - 49))
  tour_shot cargo-closed 0 130 "$w" $((h / 2))
  tour_click $((cx - 23)) $((fb - 51))
  tour_shot system-map 0 0 "$w" "$h"
  centre_pointer
  tour_click 24 17
  centre_pointer
  tour_shot flight-after-map 0 0 "$w" "$h"

  # F11's in-game menu, F11 again back to the flight.
  press F11
  realign_menu
  tour_shot ingame-menu 0 0 "$w" "$h"
  press F11
  use_layout_coordinates
  tour_shot flight-after-menu 0 0 "$w" "$h"

  # A quick left Alt+K: the death menu once its captions have faded in (lit where the menu,
  # centred, puts them); its Quit to OS.
  press alt+k
  tour_shot death $((w / 2 - 166)) $((h / 2 - 80)) 332 148
  captions_lit() {
    quick_dump now
    local lit
    read -r _ lit < <(region now $((w / 2 - 70)) $((h / 2 - 46)) 140 46)
    echo " (the captions lit $lit per mille)" >"$work/why"
    at_least "$lit" 100
  }
  wait_for 60 "the death menu's captions" captions_lit
  tour_shot death-menu $((w / 2 - 166)) $((h / 2 - 80)) 332 148
  # The captions take clicks once faded in: the click is repeated while the window is there.
  window_gone() { ! xwininfo -id "$win" >/dev/null 2>&1; }
  for ((i = 0; i < 6; ++i)); do
    tour_click $((w / 2)) $((h / 2 + 33))
    within 5 window_gone && break
  done
  expect_exit_zero "the death menu's Quit to OS"
}

# launch_in_screen_layout [CAMPAIGN]: the game started in full screen with a layout of the
# screen's size, at the main menu; with a campaign file named, that campaign started at launch
# as New game starts the first (the lines campaign.cfg runs), in flight.
launch_in_screen_layout() {
  local w=${screen%x*} h=${screen#*x} line
  game_args=(--no-intro --exec "vid_mode($w,$h,1)")
  if [ -n "${1:-}" ]; then
    for line in "loadcampaign($1)" "setcontext(game)" "setplayer(plyr1)" "unloadmenu"; do
      game_args+=(--exec "$line")
    done
  fi
  start_game
  wait_for 60 "the ${screen} layout" grep -q -x "Video restart successful" "$work/game.out"
  layout_w=$w
  layout_h=$h
  realign_menu
  measure_window
  sleep 2
}
# start_in_screen_layout NAME: the X server, the game in a layout of the screen's size, then New
# game (dumps named after NAME).
start_in_screen_layout() {
  start_x
  launch_in_screen_layout
  start_new_game "$1"
}

# star_map: New game in a layout of the screen's size, Y seven times and P to the Aurin gate
# approach, T and J through the gate into hyperspace, the function panel's tactical button: the
# star map (star-map.png, for looking at); its Exit, F11's Exit.
run_star_map() {
  local h=${screen#*x}
  start_in_screen_layout star
  use_layout_coordinates
  centre_pointer
  status_panel=(10 $((h - 130)) 250 120)
  wait_for 60 "the HUD" hud_shown star-flight
  target_aurin_gate
  cruise_to_aurin_gate
  jump_into_hyperspace
  click_tactical
  sleep 4
  dump star-map
  leave_map
  exit_from_ingame_menu
}

# --- The campaign's second to last missions played to their ends

# The message window's reply buttons (yellow captions below the speaker's name, from layout y 38:
# the name above can be yellow too, a trader's) in the dump NAME: the layout y of each caption's
# middle, one a line, top first. A caption lies on the window's grey backdrop: yellow over the sky
# below a short window (a trader's label, a lit rock) is none. The replies stand in the window's
# frame (layout y 1 to 129, four replies at most): below it, from the pop-ups' top (136), a yellow
# line over a bright planet or in an open pop-up is none either.
reply_rows() {
  local y lit mean run=0 from=0 rows
  # shellcheck disable=SC2046
  lit=$("$probe" tint "$work/dumps/$1.xwd" $(layout_to_window 80 38 600 92) ffff80)
  echo " (the reply area's yellow $lit per mille)" >"$work/why"
  [ "$lit" -gt 0 ] || return 0
  # Each band of 3 rows, its yellow and its mean luma, all measured in one reading of the dump.
  rows=$(for ((y = 38; y <= 128; y += 3)); do
    echo "tint $(layout_to_window 80 "$y" 600 3) ffff80"
    echo "region $(layout_to_window 80 "$y" 600 3)"
  done | "$probe" each "$work/dumps/$1.xwd" | paste -d' ' - -)
  y=38
  while read -r lit mean _; do
    if [ "$lit" -gt 0 ] && at_least "$mean" 40; then
      [ $run -eq 1 ] || from=$y
      run=1
    elif [ $run -eq 1 ]; then
      echo $(((from + y) / 2))
      run=0
    fi
    y=$((y + 3))
  done <<<"$rows"
}
# replies_shown NAME: a new dump NAME shows reply buttons (their rows in $work/replies).
replies_shown() {
  quick_dump "$1"
  reply_rows "$1" >"$work/replies"
  [ -s "$work/replies" ]
}
# answer_conversation NAME [optional]: the conversation's replies answered as they come, the
# last one each time (each conversation's last reply moves it on or ends it), until none has come
# for 25 s; the first picture with replies kept as NAME.png. An optional conversation (one a
# pilot lost in an earlier fight would have begun) may not come within 30 s.
answer_conversation() {
  local name=$1 first=1 y
  if [ "${2:-}" = optional ]; then
    within 30 replies_shown "$name-now" || { note "$name: no conversation came"; return 0; }
  else
    wait_for 90 "the reply buttons of $name" replies_shown "$name-now"
  fi
  while :; do
    if [ $first -eq 1 ]; then
      "$probe" png "$work/dumps/$name-now.xwd" "$shots/$name.png"
      first=0
    fi
    y=$(tail -n 1 "$work/replies")
    note "$name: $(wc -l <"$work/replies") replies; the last one clicked (layout y $y)"
    tour_click 160 "$y"
    sleep 1
    centre_pointer
    within 25 replies_shown "$name-now" || break
  done
}

# fight_until LINE SECONDS: as the radio teaches a newcomer, until the output shows LINE once
# more: hostile craft only (M), the throttle pushed up (A held for a second and a half: about
# three quarters) and four seconds straight ahead, the nearest raider (U) with the wingmen sent at it (Ctrl+A), the pointer
# steering (V) turning the craft onto the raider's red marks (turn_onto_target) with the guns
# firing (SPACE held). A round without the target's marks (the raider down, or not yet locked
# on) and every tenth round: U and Ctrl+A again. No afterburner and no weave. The status panel
# gone from the last round's picture and a new one (the craft shot down, the death menu up), or the
# mission failed (the craft it was to guard lost), ends the case.
fight_until() {
  local line=$1 limit=$2 before failed rounds=0
  before=$(count_lines "$line")
  failed=$(count_lines "Event open: Mission failed")
  press m
  sleep 0.3
  xdotool keydown a
  sleep 1.5
  xdotool keyup a
  # Clear of the carrier that launched the craft before turning to the raiders.
  sleep 4
  press u
  sleep 0.3
  press ctrl+a
  sleep 0.3
  press v
  xdotool keydown space
  fight_round() {
    [ "$(count_lines "$line")" -gt "$before" ] && return 0
    [ "$(count_lines "Event open: Mission failed")" -eq "$failed" ] ||
      fail "$(grep -a "^Event open: Mission failed" "$work/game.out" | tail -n 1 | cut -d' ' -f3-) (fighting for \"$line\")"
    if ! { [ -n "$panel_luma" ] && at_least "$panel_luma" 15; } &&
      ! within 5 status_panel_drawn fight-round; then
      shot_down=1
      return 0
    fi
    rounds=$((rounds + 1))
    if [ -z "$mark_offset" ] || [ $((rounds % 10)) -eq 0 ]; then
      press u
      sleep 0.2
      press ctrl+a
      fight_note "U and Ctrl+A"
    fi
    return 1
  }
  shot_down=0
  turn_onto_target "$limit" ff0000 fight_round
  xdotool keyup space
  if [ $shot_down -eq 1 ]; then
    note "the player's craft was shot down fighting for \"$line\""
    return 1
  fi
  leave_fight_modes
}
# leave_fight_modes: the pointer steering (V) and the hostile-only targeting (M) off again. Both
# stay as they were over the death menu's Restart.
leave_fight_modes() {
  press v
  centre_pointer
  press m
}

# retry_mission N STEPS...: the steps played from mission N's start. Where the player's craft is
# shot down (a step answers 1), the death menu's Restart starts the mission again, as a player
# tries once more, and the steps are played again: three tries at most. Only for a mission the
# game was launched with, whose campaign Restart loads again.
retry_mission() {
  local mission=$1 try
  shift
  for ((try = 1; ; ++try)); do
    "$@" && return 0
    [ $try -lt 3 ] || fail "the player's craft was shot down in mission $mission three times"
    restart_from_death_menu "$mission" "death-$mission-$try"
    mission_start "$mission" "$restart_loads_before"
    leave_fight_modes
  done
}

# mission_start N BEFORE: waits until mission N loads (once more than BEFORE), then 10 s (its
# opening shot and radio), and keeps the picture mN-start.
mission_start() {
  wait_for_line 120 "Loading mission missions.demo$1" "$2"
  sleep 10
  dump "m$1-start"
  note "mission $1 started"
}
# launch_mission N: the game started with mission N's campaign (campaigns/demoN.ini) in a layout
# of the screen's size, until the mission has started.
launch_mission() {
  launch_in_screen_layout "demo$1"
  use_layout_coordinates
  centre_pointer
  mission_start "$1" 0
}

# The third mission from its start: the raid fought until it is broken (or the relief's 90
# seconds); Kestrel Two's question answered when she lived through the escort to ask it; the
# hyperdrive list's second line, the Aurin gate approach; T and J into hyperspace.
raid_into_hyperspace() {
  fight_until "Event complete: Hold out against the raiders" 400 || return 1
  answer_conversation m3-conversation optional
  wait_for_line 60 "Event open: Cruise to the Aurin gate approach" 0
  hyperdrive_to_entry m3-hyperdrive-list 1
  wait_for_line 300 "Event complete: Cruise to the Aurin gate approach" 0
  jump_into_hyperspace
}

# The second mission from its start to the end of the raiders' second wave: Y six times targets
# the Belvas gate approach, P flies there; the convoy's captain talks; the hyperdrive list's
# first line, Vessen high orbit, jumps there and the convoy follows; the two raider waves.
escort_through_second_wave() {
  local met left
  met=$(count_lines "Event complete: Meet the convoy at the Belvas gate approach")
  left=$(count_lines "Event complete: See the convoy safely to Vessen high orbit")
  press_times y 6
  press p
  wait_for_line 240 "Event complete: Meet the convoy at the Belvas gate approach" "$met"
  answer_conversation m2-conversation
  dump m2-convoy
  hyperdrive_to_entry m2-hyperdrive-list 0
  wait_for_line 240 "Event complete: See the convoy safely to Vessen high orbit" "$left"
  fight_until "Event complete: Break the raiders' second wave" 600
}
# The last mission from its start to the end of its fight: the hyperdrive list's first line,
# Vessen high orbit, where the carrier is; the three waves.
hold_the_line() {
  local reached
  reached=$(count_lines "Event complete: Reach the Vigilant at high orbit")
  hyperdrive_to_entry m4-hyperdrive-list 0
  wait_for_line 120 "Event complete: Reach the Vigilant at high orbit" "$reached"
  fight_until "Event complete: Hold the line at the Vigilant" 900
}

# campaign_end: the campaign's second, third and fourth missions, each from its start to its end
# in a layout of the screen's size. The game starts with the second mission's campaign (the first
# mission is the other cases'). Between the missions the game goes on by itself, as each mission
# loads the next at its end. The third mission's chase through hyperspace is flown as far as the
# star map (campaign_chase flies the rest); then the game ends and starts again with the last
# mission's campaign, as the death menu's Restart loads it.
run_campaign_end() {
  local h=${screen#*x} before
  status_panel=(10 $((h - 130)) 250 120)
  start_x

  # The escort to the raiders' second wave (a craft shot down in a mission's fight: the death
  # menu's Restart and the mission again, as a player tries once more); the canister (Y to it,
  # X, B tractors it; from beyond the beam's reach the hyperdrive list away and back first); the
  # carrier (T, B) and docking.
  launch_mission 2
  retry_mission 2 escort_through_second_wave
  pick_up_canister
  before=$(count_lines "Loading mission missions.demo3")
  dock_at_vigilant m2-end
  note "mission 2 ended by docking"

  # The raid and the pursuit: launched from the carrier, the raid and the way into hyperspace;
  # the star map. The rest of the chase is campaign_chase's: F11's Exit, and the game starts
  # again with the last mission's campaign, as the death menu's Restart loads it.
  mission_start 3 "$before"
  retry_mission 3 raid_into_hyperspace
  open_star_map m3-star-map
  leave_map
  dump m3-end
  note "mission 3 played into hyperspace and its star map"
  exit_from_ingame_menu

  # The last stand to the end of its fight; the captain's debriefing answered; the end
  # message; the main menu; Quit.
  launch_mission 4
  retry_mission 4 hold_the_line
  answer_conversation m4-debrief
  wait_for_line 120 "Event complete: Report to Captain Marr" 0
  sleep 12
  dump m4-end
  realign_menu
  wait_for 90 "the main menu after the campaign's end" menu_fits m4-main-menu
  note "mission 4 ended: the debriefing, the end message and the main menu"
  quit_and_expect_zero
}

# hyperdrive_to_entry NAME INDEX: the function panel's hyperdrive button (>>) opens its list at
# the pop-ups' place below the message window (its top at layout y 136); a click on the list's
# line INDEX (0 the first, 36 pixels below the top, the next ones 19 apart) jumps there. The
# picture with the list is kept as NAME. The list is seen opened where its top row changed much:
# over the dark sky it is lit, over a bright planet dark; a moving sky changes it a little, and
# the message window above comes, goes and grows with the radio's lines. A button's click that
# opened nothing is made again, as a player clicks again (the button only opens the list), and
# the picture of the list not opened is kept as NAME-not-opened-TRY.
hyperdrive_to_entry() {
  local top=136 try
  list_opened() {
    quick_dump "$1"
    local change
    change=$(diff_of before-list "$1" 20 "$top" 40 4)
    echo " (its top row changed by $change)" >"$work/why"
    at_least "$change" 60 && keep "$1"
  }
  quick_dump before-list
  for try in 0 1 2; do
    tour_click $((layout_w / 2 - 23)) $((layout_h - 79))
    within $((10 * slack)) list_opened "$1" && break
    "$probe" png "$work/dumps/$1.xwd" "$shots/$1-not-opened-$try.png"
    [ $try -lt 2 ] || fail "the hyperdrive list ($1) did not open at three clicks on its button$(cat "$work/why")"
    note "the hyperdrive button's click opened no list ($1)$(cat "$work/why"); clicking again"
  done
  # The pointer stays on the line until the list has closed; a click not taken is made again.
  list_closed() {
    quick_dump list-now
    local change
    change=$(diff_of "$1" list-now 20 "$top" 40 4)
    echo " (its top row changed by $change since it opened)" >"$work/why"
    at_least "$change" 30
  }
  for try in 0 1 2; do
    tour_click 70 $((top + 36 + $2 * 19))
    within 20 list_closed "$1" && break
    [ $try -lt 2 ] || fail "the hyperdrive list's line $2 was not taken$(cat "$work/why")"
    note "the hyperdrive list's line $2 was not taken; clicking again"
  done
  centre_pointer
  note "the hyperdrive list's line $2 clicked"
}

# The canister, as the radio says: Y until it is the target (it is the newest of the targets Y
# steps through, marked as a nav point so that it is found from afar: the first press), X to
# match its speed (it lies still: the craft stops), B: the beam draws it into the hold from where
# it lies (at most 450 m/s: some 60 s from 20 km), which completes the objective. The beam
# reaches 20 km; a fight that left the craft farther out is answered as the objectives list says: the hyperdrive list's Belvas gate
# approach (line 2) and back to Vessen high orbit (line 0), where the canister drifts (each hop
# ends with an arrival the open objectives hear), then Y, X and B again.
pick_up_canister() {
  local picked arrivals
  wait_for_line 120 "Event open: Tractor the Tenacity's lost canister" 0
  sleep 3
  picked=$(count_lines "Event picked_up: Tractor the Tenacity's lost canister")
  canister_picked() {
    [ "$(count_lines "Event picked_up: Tractor the Tenacity's lost canister")" -gt "$picked" ]
  }
  tractor_target() {
    press y
    sleep 0.5
    press x
    sleep 3
    press b
  }
  tractor_target
  if ! within 75 canister_picked; then
    note "the canister is out of the beam's reach: the hyperdrive list away and back"
    arrivals=$(count_lines "Event player_arrive: Tractor the Tenacity's lost canister")
    hyperdrive_to_entry m2-canister-away 2
    wait_for_line 180 "Event player_arrive: Tractor the Tenacity's lost canister" "$arrivals"
    arrivals=$(count_lines "Event player_arrive: Tractor the Tenacity's lost canister")
    hyperdrive_to_entry m2-canister-back 0
    wait_for_line 180 "Event player_arrive: Tractor the Tenacity's lost canister" "$arrivals"
    sleep 2
    tractor_target
  fi
  within 90 canister_picked || fail "Y, X and B did not draw the canister in"
  wait_for_line 120 "Event complete: Tractor the Tenacity's lost canister" 0
  note "the canister is in the hold"
}

# dock_at_vigilant NAME: as the radio says, T until the Vigilant is the target, then B: her
# tractor draws the craft in (she answers on the radio) and it docks; the picture NAME after it.
# The harness does not read the target's name: it sees the beam take hold as the player sees the
# craft move, by the speed under the speed dial (the craft lies still after the canister). T and
# B again only while the craft has not begun to move; once it is drawn in, no key (a B with
# another target would let it go) until it docks, or until it has lain still again for a while
# without docking: then B once more (the Vigilant is still the target), and T and B if that does
# not move it.
dock_at_vigilant() {
  local docks presses=0 drawn=0 still_since end=$((SECONDS + 240 * slack))
  docks=$(count_lines "Event complete: Dock with the Vigilant")
  docked() { [ "$(count_lines "Event complete: Dock with the Vigilant")" -gt "$docks" ]; }
  # The speed written under the dial ("0m/s" at rest): a change of its digits moves the whole
  # centred text.
  local speed=($((layout_w / 2 - 36)) $((layout_h - 32)) 64 16)
  moving() {
    quick_dump speed-now
    local change
    change=$(diff_of speed-still speed-now "${speed[@]}")
    echo " (the speed's place changed by $change since the craft lay still)" >"$work/why"
    at_least "$change" 8
  }
  # The picture of the speed at rest: two dumps alike (a craft still slowing down settles).
  settled() {
    quick_dump speed-still
    sleep 1
    ! moving
  }
  within 30 settled || note "the craft's speed has not settled before the docking$(cat "$work/why")"
  local key=t
  until docked; do
    [ $SECONDS -lt $end ] || fail "the craft did not dock in the Vigilant in $((240 * slack))s$(cat "$work/why")"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the craft docked"
    if [ $drawn -eq 0 ]; then
      [ $presses -lt 16 ] || fail "T and B: the craft never began to move towards the Vigilant$(cat "$work/why")"
      if [ $key = t ]; then
        press t
        sleep 0.5
      fi
      press b
      presses=$((presses + 1))
      key=t
      within 20 moving || continue
      drawn=1
      still_since=$SECONDS
      dump m2-docking
      note "$presses presses of B: the Vigilant's tractor draws the craft in"
    elif moving; then
      still_since=$SECONDS
    elif [ $((SECONDS - still_since)) -ge 30 ]; then
      note "the craft lies still again, not aboard: B once more"
      drawn=0
      key=b
      within 30 settled || true
      continue
    fi
    sleep 2
  done
  sleep 3
  dump "$1"
}

# --- The third mission's chase played to its end

# Time sped up (F8) for a long cruise, as the radio says: F7 first puts it back to normal, since
# F8 switches between the two and an earlier F8 may still hold.
fast_time() {
  press F7
  sleep 0.4
  press F8
}

# Where the star map, as it opens in hyperspace, draws each star system's marker: the view fits
# the section's portals into the layout's height, so a marker lies a share of that height right
# of and below the picture's middle ("DX DY").
aurin_on_star_map="0.3858 -0.3181"
vessen_on_star_map="-0.1087 -0.1019"
# pick_star_system NAME "DX DY": the pointer on the star map's marker there until its corners
# turn yellow (hovered: the picture NAME), then a click on their middle selects the system and
# targets its portal.
pick_star_system() {
  local name=$1 x y reach mx=-1 my=-1 n
  # shellcheck disable=SC2046
  read -r x y < <(layout_to_window $(awk -v w="$layout_w" -v h="$layout_h" -v d="$2" \
    'BEGIN { split(d, v, " "); printf "%d %d", w / 2 + v[1] * h, h / 2 + v[2] * h }'))
  reach=$(awk -v s="$scale" 'BEGIN { print int(40 * s) }')
  pointer_to "$x" "$y"
  marker_hovered() {
    quick_dump "$name"
    read -r mx my n _ < <("$probe" mark "$work/dumps/$name.xwd" $((x - reach)) $((y - reach)) \
      $((2 * reach)) $((2 * reach)) ffff00 "$reach")
    echo " (yellow $n pixels within $reach of ($x,$y))" >"$work/why"
    [ "$n" -gt 0 ]
  }
  wait_for 15 "the pointer over the star map's marker ($name)" marker_hovered
  "$probe" png "$work/dumps/$name.xwd" "$shots/$name.png"
  click_at "$mx" "$my"
  sleep 1
}
# The star map's Engage autopilot (its row of buttons under Exit): the autopilot flies to the
# target, the map closes and the flight shows (the picture NAME); time sped up.
engage_from_star_map() {
  tour_click 385 43
  centre_pointer
  wait_for 30 "the flight after Engage autopilot" hud_shown "$1"
  fast_time
}
# jump_through_portal NAME: at the portal, J (the portal is the target) until the game jumps;
# the flight after it, the picture NAME.
jump_through_portal() {
  press_until "Event player_jump: " 8 5 j || fail "J did not jump through the portal ($1)"
  wait_for 30 "the flight after the jump ($1)" hud_shown "$1"
}

# campaign_chase: the third mission from its campaign, as a player meets it, to the last
# mission's start: the raid and the way into hyperspace; on the star map Aurin (in the raiders'
# red ring) clicked and Engage autopilot; J through the Aurin portal; the hyperdrive list's
# first line, the Aurin field edge, where Skarn's fleet turns for Vessen; its third line, the
# Vessen gate approach; T and J into hyperspace; Vessen clicked on the star map, Engage
# autopilot, J at its portal: the last mission loads. F11's Exit. (In Aurin the radio's Y steps
# through the raid's survivors, who fled there, before the field edge: a number of presses the
# harness cannot tell beforehand, so it picks the places from the hyperdrive list, by their
# lines, as the escort taught.)
run_campaign_chase() {
  local h=${screen#*x} arrivals
  status_panel=(10 $((h - 130)) 250 120)
  start_x
  launch_mission 3
  retry_mission 3 raid_into_hyperspace

  wait_for_line 60 "Event open: Find the raider fleet on the star map and fly to its portal" 0
  open_star_map m3-chase-star-map
  pick_star_system m3-chase-pick-aurin "$aurin_on_star_map"
  dump m3-chase-aurin-picked
  engage_from_star_map m3-chase-cruise-to-aurin
  wait_for_line 300 "Event complete: Find the raider fleet on the star map and fly to its portal" 0
  dump m3-chase-aurin-portal
  note "the star map's Engage autopilot flew to the Aurin portal"
  jump_through_portal m3-chase-aurin
  grep -q "^Event complete: Jump through the Aurin portal" "$work/game.out" ||
    fail "J at the Aurin portal did not complete its objective"

  wait_for_line 60 "Event open: Fly to the Aurin field edge, where the raiders gather" 0
  hyperdrive_to_entry m3-chase-aurin-list 0
  wait_for_line 300 "Event complete: Fly to the Aurin field edge, where the raiders gather" 0
  dump m3-chase-field-edge
  note "the hyperdrive list flew to the Aurin field edge: the raider fleet in sight"

  wait_for_line 60 "Event open: The fleet is bound for Vessen" 0
  arrivals=$(count_lines "Event player_arrive: The fleet is bound for Vessen")
  hyperdrive_to_entry m3-chase-turn-back-list 2
  wait_for_line 300 "Event player_arrive: The fleet is bound for Vessen" "$arrivals"
  dump m3-chase-vessen-gate
  press_until "Event player_jump: " 8 5 t j || fail "T and J did not jump through Aurin's Vessen gate"
  wait_for 30 "the flight in hyperspace again" hud_shown m3-chase-hyperspace-again
  note "T and J jumped through Aurin's Vessen gate into hyperspace"

  arrivals=$(count_lines "Event player_arrive: The fleet is bound for Vessen")
  open_star_map m3-chase-star-map-home
  pick_star_system m3-chase-pick-vessen "$vessen_on_star_map"
  dump m3-chase-vessen-picked
  engage_from_star_map m3-chase-cruise-to-vessen
  wait_for_line 300 "Event player_arrive: The fleet is bound for Vessen" "$arrivals"
  dump m3-chase-vessen-portal
  note "the star map's Engage autopilot flew to the Vessen portal"
  jump_through_portal m3-chase-vessen
  wait_for_line 120 "Loading mission missions.demo4" 0
  note "J at the Vessen portal: the last mission loads"
  sleep 10
  dump m3-chase-end
  exit_from_ingame_menu
}

run_"$case_name"
note "$case_name on $screen passed (window dumps in $shots)"
