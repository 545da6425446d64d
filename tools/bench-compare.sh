#!/usr/bin/env bash
# Measures two builds side by side, "before" and "after", under the same load: the battle-scale
# benchmarks (frames of armed crafts, idle crafts and rocks, object creation, star-system loads,
# scripts against Lua), the start-up to the first menu frame against the SDL2 + GL floor program
# (in a window, the goal's floor, and full screen, the game's kind of window), and the time to the
# first frame of the Proving Ground in a real window. The two builds take turns, run by run, every
# measure pinned to one core; the figures are medians. Prints Markdown tables: before, after, the
# goal and whether the after figure meets it.
#
#   tools/bench-compare.sh [options] BEFORE_BUILD AFTER_BUILD
#     --core N       the core every measure runs on (default 7)
#     --xcore N      the core of the X server of the gl runs (default 6)
#     --reps N       alternated runs of each benchmark program (default 4; the builds take turns
#                    going first, so an even count is fair)
#     --runs N       alternated runs of each start-up (default 9)
#     --nice N       the priority of the measures and the X server (default -15, above the
#                    builds that share the core; 0 for the normal priority)
#     --display :N   the X display of the gl runs (default :86; started here when not running)
#     --screen WxH   the screen of the X server started here (default 1280x1024; a display that
#                    already runs keeps its own)
#     --wm COMMAND   also time the floor and the gl start-up with this window manager running on
#                    the display (a player's desktop), each run alternated with the bare display's;
#                    it must announce itself to SDL (_NET_SUPPORTING_WM_CHECK), e.g.
#                    matchbox-window-manager
#     --only LIST    comma-separated sections: frames,creation,systems,startup,provingground,script
#     --keep DIR     keep the raw results (CSV of each benchmark run, start-up times) in DIR
#
# Build dirs are configured with -DOV_BUILD_BENCH=ON (RelWithDebInfo or Release) and hold the
# targets orvalon, game_data, first_present_floor, bench_craft, bench_world, bench_star_systems,
# bench_object_creation and bench_script. A benchmark or size one build does not have is shown as
# "not measurable". Benchmark figures are CPU time (the process's own, so a busy machine shows
# less in them than in wall time); start-ups are wall time.
set -euo pipefail

core=7
xcore=6
reps=4
runs=9
niceness=-15
display=:86
screen=1280x1024
wm=""
only=frames,creation,systems,startup,provingground,script
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --core) core=$2; shift 2 ;;
    --xcore) xcore=$2; shift 2 ;;
    --reps) reps=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --nice) niceness=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h | --help) sed -n "2,32p" "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "bench-compare: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "usage: bench-compare.sh [options] BEFORE_BUILD AFTER_BUILD (--help)" >&2; exit 2; }
builds=("$(cd "$1" && pwd)" "$(cd "$2" && pwd)")
sides=(before after)

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/bench-compare.XXXXXX")
fi
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$keep" ] || rm -rf "$work"
}
trap cleanup EXIT

wants() { [[ ",$only," == *",$1,"* ]]; }
pinned() { taskset -c "$core" nice -n "$niceness" "$@"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "# Before and after"
echo
echo "- before: ${builds[0]} ($(git -C "${builds[0]}" log -1 --format='%h %s' 2>/dev/null | cut -c1-70))"
echo "- after: ${builds[1]} ($(git -C "${builds[1]}" log -1 --format='%h %s' 2>/dev/null | cut -c1-70))"
echo "- pinned to core $core (X server on core $xcore) at priority $niceness; $reps alternated runs of each benchmark" \
  "program, $runs of each start-up; medians"
echo "- load average at the start: $(load)"

# --- Benchmarks -----------------------------------------------------------------------------
# Every run's rows go to $work/bench.txt as "side name cpu_ms label".
: >"$work/bench.txt"

# turns RUN: the order of the two builds in that run, before first in odd runs and after first in
# even ones: a program run second after the other build's measures slower, so a fixed order
# favours one side.
turns() { if (($1 % 2)); then echo 0 1; else echo 1 0; fi; }

# run_bench PROGRAM FILTER...: runs build/PROGRAM of both builds alternately, reps times, once
# per filter (the CSV output cannot mix benchmarks of different counters).
run_bench() {
  local program=$1 r s f exe csv
  shift
  for ((r = 1; r <= reps; r++)); do
    for s in $(turns "$r"); do
      exe=${builds[s]}/$program
      [ -x "$exe" ] || continue
      for f in "$@"; do
        csv=$work/${sides[s]}-$(basename "$program")-$r-$(echo "$f" | tr -cd 'A-Za-z0-9').csv
        pinned "$exe" --benchmark_filter="$f" --benchmark_format=csv >"$csv" 2>/dev/null ||
          echo "bench-compare: $exe --benchmark_filter=$f failed (run $r)" >&2
        # name,iterations,real_time,cpu_time,time_unit,...,label,...: the names hold no commas.
        awk -F, -v side="${sides[s]}" '
          $1 ~ /^"/ && $4 != "" {
            name = $1; gsub(/"/, "", name); sub(/\/iterations:[0-9]+/, "", name)
            unit = $5; ms = $4
            if (unit == "ns") ms /= 1e6; else if (unit == "us") ms /= 1e3; else if (unit == "s") ms *= 1e3
            label = $8; gsub(/"/, "", label); gsub(/ /, "_", label)
            printf "%s %s %.6f %s\n", side, name, ms, (label == "" ? "-" : label)
          }' "$csv" >>"$work/bench.txt"
      done
    done
  done
}

# The median of each side's figures of each benchmark: "side name median label" in medians.txt.
medians() {
  sort -k1,1 -k2,2 -k3,3g "$work/bench.txt" | awk '
    function flush() { if (n) printf "%s %s %.6f %s\n", side, name, v[int((n - 1) / 2)], label }
    $1 != side || $2 != name { flush(); side = $1; name = $2; n = 0 }
    { v[n++] = $3; label = $4 }
    END { flush() }' >"$work/medians.txt"
}

# fig SIDE NAME: the median in ms, or nothing.
fig() { awk -v s="$1" -v n="$2" '$1 == s && $2 == n { print $3 }' "$work/medians.txt"; }
# msfmt VALUE: a figure for the tables ("not measurable" when empty).
msfmt() {
  if [ -z "$1" ]; then echo "not measurable"; else awk -v v="$1" 'BEGIN {
    if (v >= 100) printf "%.0f", v; else if (v >= 10) printf "%.1f", v; else if (v >= 1) printf "%.2f", v;
    else printf "%.3f", v }'; fi
}
# le A B: "yes" when A <= B, "no" when not, "-" when either is missing.
le() {
  if [ -z "$1" ] || [ -z "$2" ]; then echo "-"; else awk -v a="$1" -v b="$2" 'BEGIN {
    if (a <= b) print "yes"; else printf "no (%.0f %% over)\n", (a / b - 1) * 100 }'; fi
}
# scaled A B [POWER]: B times A (B to the power POWER times A), or nothing.
scaled() { [ -z "$1" ] || awk -v a="$1" -v b="$2" -v p="${3:-1}" 'BEGIN { printf "%.6f", a * exp(log(b) * p) }'; }
ratio() {
  if [ -z "$1" ] || [ -z "$2" ]; then echo "not measurable"; else
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; fi
}

# row LABEL NAME_BEFORE NAME_AFTER GOAL_MS GOAL_TEXT: one table row of a benchmark.
row() {
  local b a
  b=$(fig before "$2")
  a=$(fig after "$3")
  echo "| $1 | $(msfmt "$b") | $(msfmt "$a") | $5 | $(le "$a" "$4") |"
}

# growth_rows BENCH LABEL SIZE...: the rows of a frame benchmark at each size, each size's goal
# being at most 3.5x per 3x the count of the size before it (3.5 ^ log3(ratio of counts)).
growth_rows() {
  local bench=$1 label=$2 previous="" size goal text p
  shift 2
  for size in "$@"; do
    goal=""
    text="-"
    if [ -n "$previous" ]; then
      p=$(awk -v a="$size" -v b="$previous" 'BEGIN { printf "%.6f", log(a / b) / log(3) }')
      goal=$(scaled "$(fig after "$bench/$previous")" 3.5 "$p")
      text="<= $(awk -v p="$p" 'BEGIN { printf "%.2f", exp(log(3.5) * p) }')x $(commas "$previous"): $(msfmt "$goal")"
    fi
    row "$label $(commas "$size")" "$bench/$size" "$bench/$size" "$goal" "$text"
    previous=$size
  done
}

# commas N: N with thousands separated by commas.
commas() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

table_head() {
  echo
  echo "## $1"
  echo
  echo "| figure (ms, median) | before | after | goal | met? |"
  echo "|---|---|---|---|---|"
}

if wants frames; then
  run_bench bench/craft/bench_craft '^BM_ArmedCraftFrame/' '^BM_CraftFrame/'
  run_bench bench/world/bench_world '^BM_RocksFrame/' '^BM_WorldFrame/'
fi
if wants creation; then
  run_bench bench/world/bench_object_creation '^BM_(MakeRocksFromConfig|CloneRocks|CloneCrafts)/'
fi
if wants systems; then
  run_bench bench/world/bench_star_systems '^BM_Load'
fi
if wants script; then
  run_bench bench/script/bench_script '.'
fi
medians

if wants frames; then
  table_head "Frames (ms per frame, one core)"
  row "armed crafts: 100" BM_ArmedCraftFrame/100 BM_ArmedCraftFrame/100 "" "-"
  row "armed crafts: 300" BM_ArmedCraftFrame/300 BM_ArmedCraftFrame/300 "" "-"
  row "armed crafts: 1,000" BM_ArmedCraftFrame/1000 BM_ArmedCraftFrame/1000 8 "<= 8"
  armed=$(fig after BM_ArmedCraftFrame/1000)
  row "armed crafts: 3,000" BM_ArmedCraftFrame/3000 BM_ArmedCraftFrame/3000 "$(scaled "$armed" 3.5)" \
    "<= 3.5x 1,000: $(msfmt "$(scaled "$armed" 3.5)")"
  growth_rows BM_CraftFrame "idle crafts:" 1000 3000 10000
  growth_rows BM_RocksFrame "rocks at constant density, 2,000 particles:" 1000 3000 10000
  row "rocks at constant density, 2,000 particles: 10,000, at most 8 ms" BM_RocksFrame/10000 \
    BM_RocksFrame/10000 8 "<= 8"
  row "rocks in a fixed cube (the before build's rocks frame): 1,000, the world of constant density 1,000" BM_WorldFrame/1000 BM_WorldFrame/1000 "" "-"
  row "rocks in a fixed cube: 10,000 (10x the density)" BM_WorldFrame/10000 BM_WorldFrame/10000 "" "-"
fi

if wants creation; then
  table_head "Object creation from loaded prototypes (ms for all)"
  row "rocks from their configuration, 1,000" BM_MakeRocksFromConfig/1000 BM_MakeRocksFromConfig/1000 "" "-"
  row "rocks from their configuration, 10,000" BM_MakeRocksFromConfig/10000 BM_MakeRocksFromConfig/10000 500 "< 500"
  row "rocks cloned, 1,000" BM_CloneRocks/1000 BM_CloneRocks/1000 "" "-"
  row "rocks cloned, 10,000" BM_CloneRocks/10000 BM_CloneRocks/10000 500 "< 500"
  row "crafts cloned, 100" BM_CloneCrafts/100 BM_CloneCrafts/100 "" "-"
  row "crafts cloned, 1,000" BM_CloneCrafts/1000 BM_CloneCrafts/1000 "$(scaled "$(fig after BM_CloneCrafts/100)" 10.5)" \
    "flat in the count: <= 10.5x the 100"
fi

if wants systems; then
  table_head "Star-system load (ms)"
  # The after build names its systems by argument, with the system as label; a build of one
  # system names the benchmark after it (BM_LoadVessenFirst).
  systems=$(awk '$2 ~ /^BM_LoadSystemFirst\// { print $4 }' "$work/medians.txt" | sort -u)
  for system in $systems; do
    for kind in First Again; do
      a=$(awk -v s="$system" -v k="BM_LoadSystem$kind/" '$1 == "after" && index($2, k) == 1 && $4 == s { print $3 }' "$work/medians.txt")
      b=$(awk -v s="$system" -v k="BM_LoadSystem$kind/" '$1 == "before" && index($2, k) == 1 && $4 == s { print $3 }' "$work/medians.txt")
      [ -n "$b" ] || b=$(fig before "BM_Load${system^}$kind")
      what=first
      [ $kind = First ] || what=repeated
      echo "| $system, $what | $(msfmt "$b") | $(msfmt "$a") | <= 20 | $(le "$a" 20) |"
    done
  done
fi

if wants script; then
  echo
  echo "## Scripts against Lua 5.4 (ms per run of each program)"
  echo
  echo "| program | script before | script after | Lua locals (after's run) | Lua globals (after's run) | goal: script after < Lua locals | met? |"
  echo "|---|---|---|---|---|---|---|"
  programs=$(awk '$2 ~ /^RunScript\// { sub(/^RunScript\//, "", $2); print $2 }' "$work/medians.txt" | sort -u)
  for program in $programs; do
    b=$(fig before "RunScript/$program")
    a=$(fig after "RunScript/$program")
    locals=$(fig after "RunLuaLocals/$program")
    globals=$(fig after "RunLuaGlobals/$program")
    met=$(awk -v a="$a" -v l="$locals" 'BEGIN { if (a == "" || l == "") print "-";
      else if (a < l) printf "yes (%.2fx Lua)\n", a / l; else printf "no (%.2fx Lua)\n", a / l }')
    echo "| $program | $(msfmt "$b") | $(msfmt "$a") | $(msfmt "$locals") | $(msfmt "$globals") | < $(msfmt "$locals") | $met |"
  done
fi

# --- Start-ups --------------------------------------------------------------------------------
# The options both builds take, and --no-intro where the build has it (the intro waits before
# it plays).
game_args() {
  local exe=$1/app/orvalon
  printf '%s\n' --data "$1/game"
  if grep -q -a -- --no-intro "$exe"; then printf '%s\n' --no-intro; fi
}

# timed NAME COMMAND...: runs COMMAND pinned, appends "NAME seconds" to starts.txt (the exit
# code instead of seconds when it fails).
timed() {
  local name=$1 start end code=0
  shift
  start=$(date +%s%N)
  pinned "$@" >/dev/null 2>&1 || code=$?
  end=$(date +%s%N)
  if [ $code -eq 0 ]; then
    echo "$name $(((end - start) / 1000))" >>"$work/starts.txt"
  else
    echo "$name failed" >>"$work/starts.txt"
    echo "bench-compare: $name ended with $code: $*" >&2
  fi
}

# floor_fullscreen NAME BUILD: the floor program full screen, as the game opens by default; a
# build whose floor program lacks the option (--fullscreen) is given the other build's.
floor_fullscreen() {
  local exe
  for exe in "$2/bench/platform/first_present_floor" "${builds[@]/%//bench/platform/first_present_floor}"; do
    if [ -x "$exe" ] && grep -q -a -- --fullscreen "$exe"; then
      timed "$1" "$exe" --fullscreen
      return
    fi
  done
}

start_median() {
  awk -v n="$1" '$1 == n && $2 != "failed" { print $2 }' "$work/starts.txt" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.6f", v[int((NR + 1) / 2)] / 1e6 }'
}
start_failures() { awk -v n="$1" '$1 == n && $2 == "failed"' "$work/starts.txt" | wc -l; }
minus() { [ -z "$1" ] || [ -z "$2" ] || awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }
sfmt() { if [ -z "$1" ]; then echo "not measurable"; else awk -v v="$1" 'BEGIN { printf "%.3f s", v }'; fi; }

if wants startup || wants provingground; then
  : >"$work/starts.txt"
  if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    taskset -c "$xcore" nice -n "$niceness" Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((i = 0; i < 100; i++)); do
      xdpyinfo -display "$display" >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  export DISPLAY=$display ALSOFT_DRIVERS=null OV_NO_DIALOGS=1
  # wm_start / wm_stop: the window manager on the X server's core, started once per run and
  # ready when the window it announces itself by on the root window exists (the mark of the one
  # before stays behind when it is killed; it is removed, so that the bare runs see none).
  wm_ready() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ { print $NF }')
    [ -n "$id" ] && xwininfo -id "$id" >/dev/null 2>&1
  }
  wm_start() {
    # shellcheck disable=SC2086 # the command may carry its own options
    taskset -c "$xcore" nice -n "$niceness" $wm >/dev/null 2>&1 &
    wm_pid=$!
    for ((i = 0; i < 100; i++)); do
      wm_ready && return 0
      sleep 0.05
    done
    echo "bench-compare: the window manager '$wm' did not announce itself on $display" >&2
    exit 1
  }
  wm_stop() {
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
    xprop -root -remove _NET_SUPPORTING_WM_CHECK 2>/dev/null || true
  }
  for s in 0 1; do mapfile -t args$s < <(game_args "${builds[s]}"); done
  for ((r = 1; r <= runs; r++)); do
    for s in $(turns "$r"); do
      b=${builds[s]}
      declare -n extra=args$s
      if wants startup; then
        timed "${sides[s]}-floor" "$b/bench/platform/first_present_floor"
        floor_fullscreen "${sides[s]}-fsfloor" "$b"
        timed "${sides[s]}-gl" "$b/app/orvalon" --renderer gl "${extra[@]}" --frames 1
        timed "${sides[s]}-headless" "$b/app/orvalon" --headless "${extra[@]}" --frames 1
      fi
      if wants provingground; then
        timed "${sides[s]}-provingground" "$b/app/orvalon" --renderer gl "${extra[@]}" \
          --exec 'loadstarsystem(starsystems.provingground)' --frames 1
      fi
      unset -n extra
    done
    if [ -n "$wm" ] && wants startup; then
      wm_start
      for s in $(turns "$r"); do
        b=${builds[s]}
        declare -n extra=args$s
        timed "${sides[s]}-wm-floor" "$b/bench/platform/first_present_floor"
        floor_fullscreen "${sides[s]}-wm-fsfloor" "$b"
        timed "${sides[s]}-wm-gl" "$b/app/orvalon" --renderer gl "${extra[@]}" --frames 1
        unset -n extra
      done
      wm_stop
    fi
  done

  echo
  echo "## Start-up (wall time, median of $runs alternated runs, gl on Xvfb $display, $screen)"
  echo
  echo "| figure | before | after | goal | met? |"
  echo "|---|---|---|---|---|"
  failed() {
    local f
    f=$(start_failures "$1")
    [ "$f" -eq 0 ] || echo " ($f of $runs failed)"
  }
  if wants startup; then
    # floor_rows PREFIX LABEL: the rows of one display (bare, or with the window manager): both
    # floors, the gl and headless start-ups and their ratios. The goal takes the windowed floor;
    # the full-screen floor opens the game's kind of window and pays what SDL waits for it.
    floor_rows() {
      local p=$1 label=$2 bf af bfs afs bg ag goal
      bf=$(start_median "before-${p}floor")
      af=$(start_median "after-${p}floor")
      bfs=$(start_median "before-${p}fsfloor")
      afs=$(start_median "after-${p}fsfloor")
      bg=$(start_median "before-${p}gl")
      ag=$(start_median "after-${p}gl")
      goal=$(scaled "$af" 3)
      echo "| ${label}floor program (SDL2 + GL 3.3, one present), a 1024x768 window: the goal's floor |" \
        "$(sfmt "$bf")$(failed "before-${p}floor") | $(sfmt "$af")$(failed "after-${p}floor") | - | - |"
      echo "| ${label}floor program full screen (--fullscreen), as the game opens |" \
        "$(sfmt "$bfs")$(failed "before-${p}fsfloor") | $(sfmt "$afs")$(failed "after-${p}fsfloor") | - | - |"
      echo "| ${label}gl, to the first menu frame (--frames 1) | $(sfmt "$bg")$(failed "before-${p}gl") |" \
        "$(sfmt "$ag")$(failed "after-${p}gl") | <= 3x floor: $(sfmt "$goal") | $(le "$ag" "$goal") |"
      echo "| ${label}gl / floor | $(ratio "$bg" "$bf") | $(ratio "$ag" "$af") | <= 3x | - |"
      echo "| ${label}gl / full-screen floor | $(ratio "$bg" "$bfs") | $(ratio "$ag" "$afs") | - | - |"
    }
    floor_rows "" ""
    before_gl=$(start_median before-gl)
    after_gl=$(start_median after-gl)
    before_floor=$(start_median before-floor)
    after_floor=$(start_median after-floor)
    before_headless=$(start_median before-headless)
    after_headless=$(start_median after-headless)
    echo "| headless, to the first menu frame (--frames 1) | $(sfmt "$before_headless")$(failed before-headless) |" \
      "$(sfmt "$after_headless")$(failed after-headless) | - | - |"
    echo "| headless / floor | $(ratio "$before_headless" "$before_floor") | $(ratio "$after_headless" "$after_floor") | - | - |"
    [ -z "$wm" ] || floor_rows wm- "with ${wm%% *}: "
  fi
  if wants provingground; then
    b=$(start_median before-provingground)
    a=$(start_median after-provingground)
    echo "| gl, loadstarsystem(starsystems.provingground) to its first frame (--exec, --frames 1) |" \
      "$(sfmt "$b")$(failed before-provingground) | $(sfmt "$a")$(failed after-provingground) |" \
      "<= before | $(le "$a" "$b") |"
    if wants startup; then
      echo "| the same less the start-up to the menu (the medians' difference) |" \
        "$(sfmt "$(minus "$b" "$before_gl")") | $(sfmt "$(minus "$a" "$after_gl")") | - | - |"
    fi
  fi
fi

echo
echo "- load average at the end: $(load)"
[ -z "$keep" ] || echo "- raw results: $work"
