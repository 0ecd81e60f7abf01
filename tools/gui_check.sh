#!/usr/bin/env bash
# Shows the engine at work in real chess GUIs on a virtual X display, and
# leaves a screenshot of each step for a person to look at:
#   xboard    over polyglot, one match game against phalanx;
#   xboard-ponder  the same game with pondering (xboard's -ponder): polyglot
#             sends "go ... ponder" and "ponderhit";
#   scid      its analysis window with the engine, then with three lines
#             (MultiPv 3), and a "Play > Serious game";
#   chessx    its analysis pane (score, depth and line), then with Lines: 3;
#   gnome-chess  a game against the engine, which moves first.
# Each GUI is set up through its own configuration files in a fresh HOME and
# driven with xdotool where a click or a key is needed. What can be checked
# from the GUIs' own logs (the PGN result, the engine conversation) is, and a
# PASS/FAIL line per GUI per engine ends the run.
#
# Usage, as root (it installs the GUIs from Debian when they are missing):
#   tools/gui_check.sh [ENGINE...]
#     ENGINE  default: build/engine64 build/engine32; /usr/games/stockfish can
#             be given beside ours for comparison. A bare command name (quarn,
#             after make install) is given to the GUIs as it is.
#   OUT=DIR   screenshots and logs (default /tmp/gui_check), outside the repo:
#             DIR/<program>-<engine>-<step>.png, DIR/logs/<program>-<engine>/
#   GUIS="xboard xboard-ponder scid chessx gnome-chess"   the GUIs to run, in that order.
#   OPPONENT=phalanx    xboard's opponent (fairymax also works, but segfaults now and then).
# Not a test and not run in CI: it takes about ten minutes per engine.
set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-/tmp/gui_check}
guis=${GUIS:-xboard xboard-ponder scid chessx gnome-chess}
opponent=${OPPONENT:-phalanx}
export PATH=$PATH:/usr/games
packages=(xvfb xdotool imagemagick openbox dbus xboard polyglot scid chessx
          gnome-chess phalanx fairymax stockfish)

summary=()
groups=()          # process groups (session leaders) started here

say() { echo "== $*"; }

# ---------------------------------------------------------------- setup

install_packages() {
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]}; run as root to install them"
        exit 2
    fi
    say "installing ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=900 install -y "${missing[@]}" >"$out/apt.log" 2>&1 ||
        { apt-get update >>"$out/apt.log" 2>&1 &&
          apt-get -o DPkg::Lock::Timeout=900 install -y "${missing[@]}" >>"$out/apt.log" 2>&1; } ||
        { echo "apt-get failed, see $out/apt.log"; exit 2; }
}

# Starts "$@" in a session of its own, output to $log; its pid, which is also
# the id of its process group, is left in $started.
start_group() {
    local log=$1; shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    started=$!
    groups+=("$started")
}

# Ends every process of a group started here (also those a GUI's D-Bus session
# re-parented to init), each by its pid.
stop_group() {
    local g=$1 p
    for p in $(ps -eo pid=,pgid= | awk -v g="$g" '$2 == g { print $1 }'); do
        kill "$p" 2>/dev/null
    done
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        ps -eo pgid=,stat= | awk -v g="$g" '$1 == g && $2 !~ /Z/' | grep -q . || return 0
        sleep 0.3
    done
    for p in $(ps -eo pid=,pgid= | awk -v g="$g" '$2 == g { print $1 }'); do
        kill -9 "$p" 2>/dev/null
    done
}

cleanup() {
    local g
    for g in "${groups[@]}"; do stop_group "$g"; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_display() {
    local n=99
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    export DISPLAY=:$n
    start_group "$out/logs/xvfb.log" Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp
    wait_for 10 xdpyinfo || { echo "Xvfb did not start, see $out/logs/xvfb.log"; exit 2; }
    # A window manager, so that dialogs and floating panes get placed and sized.
    start_group "$out/logs/openbox.log" openbox
    sleep 1
}

# ---------------------------------------------------------------- helpers

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.5
    done
}

# shot PROGRAM TAG STEP: a screenshot of the whole screen.
shot() {
    local f="$out/$1-$2-$3.png"
    import -window root "$f" 2>/dev/null && echo "   screenshot $f"
}

# window NAME-REGEX: the id of the first visible window whose name matches.
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window "$1")" ]; }
# class_window CLASS NAME-REGEX: the same among the windows of a class (Qt's
# floating panes carry their name only where "search --name" does not look).
class_window() {
    local w
    for w in $(xdotool search --classname "$1" 2>/dev/null); do
        xdotool getwindowname "$w" 2>/dev/null | grep -q -E "$2" && { echo "$w"; return; }
    done
}
has_class_window() { [ -n "$(class_window "$1" "$2")" ]; }
has_class() { xdotool search --onlyvisible --class "$1" >/dev/null 2>&1; }

# click WINDOW X Y: a left click at a point relative to the window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.7; }

# keys WINDOW KEY...: focuses the window and types the keys.
keys() { local w=$1; shift; xdotool windowfocus "$w"; sleep 0.3; xdotool key "$@"; sleep 0.5; }

in_file() { grep -a -q -E "$2" "$1" 2>/dev/null; }

# verdict PROGRAM TAG PROBLEMS NOTES: PASS when PROBLEMS is empty.
verdict() {
    local line
    if [ -z "$3" ]; then line="PASS $1 $2: $4"; else line="FAIL $1 $2: $3${4:+ ($4)}"; fi
    echo "   $line"
    summary+=("$line")
}

# ---------------------------------------------------------------- xboard

# xboard is done when the game has a result, or when the opponent has died.
xboard_done() { in_file "$1" '^\[Result "(1-0|0-1|1/2-1/2)"\]' || in_file "$2" 'second chess program'; }

# One game, our engine (white, over polyglot) against $opponent at 30 s each;
# with a fourth argument "ponder" both think on the opponent's time.
check_xboard() {
    local engine=$1 tag=$2 dir=$3 ponder=${4:-}
    local pgn=$dir/game.pgn pglog=$dir/polyglot.log problems="" notes=""
    local program=xboard${ponder:+-ponder}
    HOME=$dir/home start_group "$dir/xboard.out" xboard \
        -fcp "polyglot -noini -ec \"$engine\" -log true -lf \"$pglog\"" -fd "$dir" \
        -scp "$opponent" -sd "$dir" \
        -mg 1 -tc 0:30 -inc 0 "-${ponder:-xponder}" -sgf "$pgn" \
        -engineOutputUp true -showThinking true \
        -debug -nameOfDebugFile "$dir/xboard.debug" -saveSettingsOnExit false
    local pid=$started
    wait_for 20 has_class xboard; sleep 8
    shot "$program" "$tag" 1-playing
    sleep 15
    shot "$program" "$tag" 2-later
    # At the end xboard shows the match score in a message and waits for OK.
    wait_for 240 xboard_done "$pgn" "$dir/xboard.out"
    if in_file "$dir/xboard.out" 'second chess program'; then
        shot "$program" "$tag" 3-opponent-died
        problems+="no game: $opponent died ($(grep -a -m1 'second chess program' "$dir/xboard.out")), try another OPPONENT; "
    elif in_file "$pgn" '^\[Result "(1-0|0-1|1/2-1/2)"\]'; then
        sleep 1
        shot "$program" "$tag" 3-end
        local result ending
        result=$(sed -n 's/^\[Result "\(.*\)"\]/\1/p' "$pgn" | head -1)
        ending=$(tr '\n' ' ' <"$pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\)' | tail -1)
        notes="result $result $ending"
        echo "$ending" | grep -q -i -E 'illegal|forfeit|on time|exit|crash|disconnect|stall' &&
            problems+="game ended badly: $ending; "
    else
        shot "$program" "$tag" 3-no-result
        problems+="no result in $pgn; "
    fi
    stop_group "$pid"
    in_file "$pglog" '[Ii]llegal' && problems+="polyglot logged an illegal move; "
    # Thinking lines as polyglot hands them to xboard: depth score time nodes pv.
    # Within one search the node count must not go down.
    local stats
    stats=$(awk '
        /Adapter->Engine: go/ { last = -1 }
        /Adapter->GUI: +[0-9]+ +[-+]?[0-9]+ +[0-9]+ +[0-9]+ / {
            n++; t = $5; k = $6
            if (t > 0) tpos++
            if (k > 0) kpos++
            if (last >= 0 && k < last) down++
            last = k
        }
        END { printf "%d %d %d %d", n, tpos, kpos, down }' "$pglog" 2>/dev/null)
    read -r lines tpos kpos down <<<"${stats:-0 0 0 0}"
    notes+="; $lines thinking lines, $tpos with time > 0, $kpos with nodes > 0, $down node counts going down"
    [ "$lines" -gt 0 ] || problems+="no thinking lines in $pglog; "
    [ "$tpos" -gt 0 ] || problems+="time column always 0; "
    [ "$kpos" -gt 0 ] || problems+="nodes column always 0; "
    [ "$down" -eq 0 ] || problems+="node count went down within a search $down times; "
    [ -n "$ponder" ] && check_pondering "$pglog"
    verdict "$program" "$tag" "$problems" "$notes"
}

# Pondering over polyglot: the engine is told Ponder true, thinks on the
# expected reply with "go ... ponder", and polyglot turns a guessed reply into
# "ponderhit" (a missed one into stop and a new go). Adds to $problems and
# $notes of check_xboard.
check_pondering() {
    local pglog=$1 n
    for n in 'Adapter->Engine: setoption name Ponder value true' 'Adapter->Engine: go .*ponder' \
             'Adapter->Engine: ponderhit' 'Engine->Adapter: bestmove [a-h1-8qrbn]+ ponder [a-h1-8qrbn]+'; do
        in_file "$pglog" "$n" || problems+="no \"${n#*: }\" in $pglog; "
    done
    notes+="; $(grep -a -c 'Adapter->Engine: go .*ponder' "$pglog") go ponder, $(grep -a -c 'Adapter->Engine: ponderhit' "$pglog") ponderhit"
}

check_xboard_ponder() { check_xboard "$@" ponder; }

# ---------------------------------------------------------------- scid

# Scid's default layout opens the analysis window of the first engine of its
# list at start; its options file (Tcl) turns on its own log of the engine
# conversation on standard output.
check_scid() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local cfg=$dir/home/.scid4.7/config conv=$dir/scid.out
    local log=$dir/home/.scid4.7/log/engine1.log
    mkdir -p "$cfg"
    cat >"$cfg/engines.dat" <<EOF
engine {
  Name {$tag}
  Cmd  {$engine}
  Args {}
  Dir  {$dir}
  Elo  0
  Time 0
  URL  {}
  UCI 1
  UCIoptions {{Hash 32}}
}
EOF
    cat >"$cfg/options.dat" <<'EOF'
set startup(tip) 0
proc guiCheckLog {} {
  if {![info exists ::analysis(log_stdout)] || ![info exists ::uci::uciInfo(log_stdout3)]} {
    after 300 guiCheckLog
    return
  }
  fconfigure stdout -buffering line
  set ::analysis(log_stdout) 1
  set ::uci::uciInfo(log_stdout3) 1
}
after 300 guiCheckLog
EOF
    local pid main
    HOME=$dir/home start_group "$conv" scid
    pid=$started
    wait_for 30 has_window "^Scid - "; sleep 4
    main=$(window "^Scid - ")
    shot scid "$tag" 1-analysis-window
    wait_for 10 in_file "$log" 'setoption name Hash value 32'
    in_file "$log" '^Scid  : setoption name Hash value 32' || problems+="Hash not sent to the analysis engine; "
    # The "Analysis" tab, then its start button (the triangle) starts and
    # stops the analysis.
    click "$main" 507 44
    click "$main" 436 281
    if wait_for 15 in_file "$log" '^Engine: info .*score .* pv '; then sleep 4
    else problems+="no analysis line in $log; "; fi
    shot scid "$tag" 2-analysing
    notes="$(grep -a -c '^Engine: info .* pv ' "$log") analysis lines"
    # Two clicks on the up arrow of the "Lines" spin box (enabled only when
    # the engine lists MultiPV) ask for three lines while the analysis runs.
    click "$main" 632 277
    click "$main" 632 277
    if wait_for 15 in_file "$log" '^Engine: info .*multipv 3 .* pv '; then sleep 4
    else problems+="no third line (multipv 3) in $log; "; fi
    shot scid "$tag" 3-three-lines
    in_file "$log" '^Scid  : setoption name MultiPv value 3' || problems+="Scid did not send MultiPv 3; "
    notes+=", $(grep -a -c '^Engine: info .*multipv 3 .* pv ' "$log") with multipv 3"
    click "$main" 436 281; sleep 1
    in_file "$log" 'Engine terminated' && problems+="analysis engine ended: $(grep -a 'Engine terminated' "$log" | head -1); "

    # Play > Serious game > Play, with the default 5 min + 10 s; we move e2e4.
    local mark
    mark=$(wc -l <"$conv")
    click "$main" 300 15
    click "$main" 330 42
    if wait_for 10 has_window "^Game configuration"; then
        shot scid "$tag" 4-serious-game-dialog
        keys "$(window '^Game configuration')" Return; sleep 6
        click "$main" 221 377
        click "$main" 221 288
        tail -n +"$((mark + 1))" "$conv" >"$dir/serious.log"
        # The engine may think a long while on a 5-minute clock, but never past
        # half of it: 150 s.
        if wait_for 160 sh -c "tail -n +$((mark + 1)) '$conv' | grep -a -q '^Engine: bestmove'"; then sleep 1
        else problems+="the engine did not answer in the serious game; "; fi
        sleep 1
        shot scid "$tag" 5-serious-game-answer
        tail -n +"$((mark + 1))" "$conv" >"$dir/serious.log"
        notes+="; serious game: $(grep -a -c '^Engine: bestmove' "$dir/serious.log") engine moves"
        grep -a -q 'Engine terminated' "$dir/serious.log" &&
            problems+="serious game engine ended: $(grep -a 'Engine terminated' "$dir/serious.log" | head -1); "
        has_window "^Scid$" && problems+="Scid shows a message box; "
    else
        shot scid "$tag" 4-no-serious-game-dialog
        problems+="no serious game dialog; "
    fi
    stop_group "$pid"
    verdict scid "$tag" "$problems" "$notes"
}

# ---------------------------------------------------------------- chessx

check_chessx() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local log=$dir/home/.local/share/chessx/chessx/data/log/$tag.log
    mkdir -p "$dir/home/.config/chessx"
    cat >"$dir/home/.config/chessx/chessx.ini" <<EOF
[%General]
BuiltinDbInstalled=true

[Engines]
0\\Name=$tag
0\\Command=$engine
0\\Directory=$dir
0\\Protocol=UCI
0\\Logging=true
EOF
    local pid main pane
    HOME=$dir/home start_group "$dir/chessx.out" chessx
    pid=$started
    wait_for 30 has_window "ChessX$"; sleep 3
    main=$(window "ChessX$")
    xdotool windowsize "$main" 1270 990; sleep 1
    # View > Analysis 1 (ctrl+F2) shows the pane over the top left corner, in
    # no window of its own until its float button is pressed; then it gets
    # room below the board.
    keys "$main" ctrl+F2
    sleep 1
    xdotool mousemove 128 29 click 1
    if wait_for 10 has_class_window chessx "^Analysis 1$"; then
        pane=$(class_window chessx "^Analysis 1$")
        xdotool windowsize "$pane" 760 330 windowmove "$pane" 400 640; sleep 1
        # The Analyze button, at the right end of the pane's top row.
        eval "$(xdotool getwindowgeometry --shell "$pane")"
        echo "   analysis pane at $X,$Y ${WIDTH}x$HEIGHT"
        xdotool mousemove $((X + WIDTH - 45)) $((Y + 35)) click 1
        wait_for 15 in_file "$log" '^--> info .* pv '; sleep 4
        shot chessx "$tag" 1-analysis
        # Lines: 3 in the spin box at the left of the top row, while the
        # analysis runs.
        xdotool mousemove $((X + 63)) $((Y + 35)) click --repeat 2 1 key ctrl+a type 3
        xdotool key Tab
        wait_for 15 in_file "$log" '^--> info .*multipv 3 .* pv '; sleep 4
        shot chessx "$tag" 2-three-lines
    else
        problems+="no analysis pane; "
        shot chessx "$tag" 1-no-analysis-pane
    fi
    stop_group "$pid"
    local infos timed
    infos=$(grep -a -c '^--> info .*score .* pv ' "$log" 2>/dev/null)
    timed=$(grep -a -E '^--> info .*depth .*score .*time .* pv |^--> info .*time .*depth .*score .* pv ' "$log" 2>/dev/null | grep -c .)
    # ChessX drops a line whose time is 0 (its Analysis::isValid wants a time
    # above 0), and so shows no "Complexity", which needs the lines of depth 2.
    local third zero
    third=$(grep -a -c '^--> info .*multipv 3 .* pv ' "$log" 2>/dev/null)
    zero=$(grep -a -c '^--> info .*score .* time 0 .*pv ' "$log" 2>/dev/null)
    notes="${infos:-0} lines with score and pv, ${timed:-0} of them with depth and time, ${third:-0} with multipv 3, ${zero:-0} with time 0 (not shown)"
    in_file "$log" '^<-- go' || problems+="ChessX never sent go; "
    in_file "$log" '^<-- setoption name MultiPV value 3' || problems+="ChessX did not send MultiPV 3; "
    [ "${third:-0}" -gt 0 ] || problems+="no third line (multipv 3) in $log; "
    [ "${infos:-0}" -gt 0 ] || problems+="no info line with score and pv in $log; "
    [ "${timed:-0}" -gt 0 ] || problems+="no info line with depth, score, time and pv (ChessX shows none without time); "
    verdict chessx "$tag" "$problems" "$notes"
}

# ---------------------------------------------------------------- gnome-chess

check_gnome_chess() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local log=$dir/gnome-chess.log
    mkdir -p "$dir/home/.config/gnome-chess" "$dir/home/.config/glib-2.0/settings"
    mkdir -p -m 700 "$dir/run"
    printf '[gui-check-%s]\nprotocol=uci\nbinary=%s\n' "$tag" "$engine" \
        >"$dir/home/.config/gnome-chess/engines.conf"
    # We play black, so the engine opens the game.
    printf "[org/gnome/Chess]\nopponent='gui-check-%s'\nplay-as='black'\ndifficulty='hard'\n" "$tag" \
        >"$dir/home/.config/glib-2.0/settings/keyfile"
    local pid
    HOME=$dir/home XDG_RUNTIME_DIR=$dir/run GSETTINGS_BACKEND=keyfile \
        G_MESSAGES_DEBUG=all NO_AT_BRIDGE=1 GDK_DEBUG=no-portals \
        start_group "$log" dbus-run-session -- gnome-chess
    pid=$started
    if wait_for 40 in_file "$log" "Read from engine: 'bestmove"; then sleep 2
    else problems+="the engine played no move; "; fi
    shot gnome-chess "$tag" 1-engine-moved
    stop_group "$pid"
    local chess
    chess=$(grep -a '(gnome-chess:' "$log")
    notes="$(grep -a -c "Read from engine: 'bestmove" "$log") engine moves; $(grep -a -c 'Read from engine' "$log") lines read"
    in_file "$log" "Detected AI profile gui-check-$tag" || problems+="engines.conf entry not detected; "
    echo "$chess" | grep -q 'Unexpected arguments' &&
        problems+="$(echo "$chess" | grep -o 'Unexpected arguments.*' | sort -u | tr '\n' ';') "
    echo "$chess" | grep -v 'Unexpected arguments' | grep -q -E 'gnome-chess-(WARNING|CRITICAL)' &&
        problems+="warnings: $(echo "$chess" | grep -v 'Unexpected arguments' | grep -E 'gnome-chess-(WARNING|CRITICAL)' | sed 's/.*vala:[0-9]*: //' | sort -u | head -3 | tr '\n' ';') "
    verdict gnome-chess "$tag" "$problems" "$notes"
}

# ---------------------------------------------------------------- main

mkdir -p "$out/logs" || exit 2
out=$(cd "$out" && pwd)
case "$out/" in "$repo"/*) echo "OUT must be outside the repository ($out)"; exit 2 ;; esac

engines=("$@")
[ ${#engines[@]} -eq 0 ] && engines=("$repo/build/engine64" "$repo/build/engine32")

install_packages
start_display
say "display $DISPLAY, output in $out"

for e in "${engines[@]}"; do
    path=$(command -v "$e" 2>/dev/null) && path=$(cd "$(dirname "$path")" && pwd)/$(basename "$path")
    if [ -z "$path" ] || [ ! -x "$path" ]; then
        summary+=("FAIL all $e: no such engine (build it with make)")
        continue
    fi
    tag=$(basename "$path")
    # An installed engine given by its bare name reaches the GUIs by that
    # name, which they look up on the PATH as a user's setting would.
    case "$e" in */*) command=$path ;; *) command=$e ;; esac
    for g in $guis; do
        say "$g with $tag"
        dir="$out/logs/$g-$tag"
        rm -rf "$dir"; mkdir -p "$dir/home"
        "check_${g//-/_}" "$command" "$tag" "$dir"
    done
done

echo
say "summary (screenshots and logs in $out)"
printf '%s\n' "${summary[@]}"
! printf '%s\n' "${summary[@]}" | grep -q '^FAIL'
