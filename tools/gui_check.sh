#!/usr/bin/env bash
# Shows the engine at work in real chess GUIs on a virtual X display, and
# leaves a screenshot of each step for a person to look at:
#   xboard    over polyglot, one match game against phalanx;
#   xboard-ponder  two 1-minute games with pondering (xboard's -ponder):
#             polyglot sends "go ... ponder" and "ponderhit"; the time of
#             each ponder hit and of the other moves, and our clock at the end;
#   xboard-960  Fischer random chess (-variant fischerandom, start position
#             201, QNRBBKNR), two 1-minute games against Stockfish, both over
#             polyglot: the castlings as xboard (O-O) and the engines (the
#             king taking its rook) write them, the PGN's Variant and FEN
#             tags, from polyglot's log and the PGN;
#   xboard-options  its engine settings dialog, UCI_LimitStrength ticked and
#             UCI_Elo set there, sent by polyglot, and the engine's answer;
#             the engine's OwnBook and Book File as polyglot passes them on,
#             beside polyglot's own book options;
#   pychess   a 5-minute game against the engine at level 20 (which pondering
#             needs), the human side's moves clicked on the board; the same
#             times from pychess's log;
#   pychess-levels  PYCHESS_GAMES short games at each of the levels of
#             PYCHESS_LEVELS: the options pychess sends, screenshots after
#             the first move, after 8 moves and at the end, the game with the
#             opening pychess names it, each move's time (book moves marked)
#             with the clock pychess tells the engine and its own;
#   pychess-krk  a king and rook against king ending typed as a FEN into
#             pychess's Game > New Game > From Game Notation, the engine at
#             level 8 with the rook, Stockfish at level 20 defending:
#             screenshots of the start and the mate, the moves it took, each
#             move's time;
#   pychess-960  Fischer random chess: the variant Fischer Random and
#             start position 201 typed as a FEN into Game > New Game >
#             From Game Notation, the engine black at level 20; the human
#             side castles by moving its king onto its rook, the engine when
#             it likes; UCI_Chess960, the FEN with its castling field and
#             both castlings as the king taking its rook, from pychess's log;
#   scid      its analysis window with the engine, then with three lines
#             (MultiPv 3), and a "Play > Serious game";
#   scid-options  the serious game's engine configuration, with "Limit ELO"
#             and UCI_Elo set there and sent to the engine; OwnBook ("Use
#             engine book") and Book File, with its entry's value, shown there;
#   scid-lines  three lines on a middlegame position from the start, with
#             screenshots at 2, 4 and 8 s and the depth the window shows then
#             beside the depth the engine had reached;
#   scid-stop-lines  three lines on the start position, stopped with the
#             window's button six times, after 1 to 6 s: each time the
#             window's three lines, and the engine's last three, begin with
#             three different moves;
#   chessx    its analysis pane (score, depth and line), then with Lines: 3,
#             which brings its "Complexity" figure;
#   gnome-chess  a game against the engine, which moves first;
#   gnome-chess-levels  the engine's first move at easy, normal and hard with
#             the engines.conf lines that README recommends.
# Each GUI is set up through its own configuration files in a fresh HOME and
# driven with xdotool where a click or a key is needed. What can be checked
# from the GUIs' own logs (the PGN result, the engine conversation) is, and a
# PASS/FAIL line per GUI per engine ends the run, with a TIMES line per game
# where the engine ponders, per pychess level game and for the ending, and a
# GAME line with the moves of each pychess level game.
#
# Usage, as root (it installs the GUIs from Debian when they are missing):
#   tools/gui_check.sh [ENGINE...]
#     ENGINE  default: build/engine64 build/engine32; /usr/games/stockfish can
#             be given beside ours for comparison. A bare command name (quarn,
#             after make install) is given to the GUIs as it is.
#   OUT=DIR   screenshots and logs (default /tmp/gui_check), outside the repo:
#             DIR/<program>-<engine>-<step>.png, DIR/logs/<program>-<engine>/
#   GUIS="xboard xboard-ponder pychess scid scid-lines chessx gnome-chess"
#             the GUIs to run, in that order; the strength levels' modes
#             (xboard-options pychess-levels pychess-krk scid-options
#             gnome-chess-levels), the Fischer random games (pychess-960
#             xboard-960) and scid-stop-lines run only when named here.
#   PYCHESS_LEVELS="1 5 10 15 20"  pychess-levels' slider positions.
#   PYCHESS_GAMES=1     pychess-levels' games at each level.
#   OPPONENT=phalanx    xboard's opponent (fairymax also works, but segfaults now and then).
# Not a test and not run in CI: it takes about twenty minutes per engine.
set -u

repo=$(cd "$(dirname "$0")/.." && pwd)
out=${OUT:-/tmp/gui_check}
guis=${GUIS:-xboard xboard-ponder pychess scid scid-lines chessx gnome-chess}
opponent=${OPPONENT:-phalanx}
export PATH=$PATH:/usr/games
packages=(xvfb xdotool imagemagick openbox dbus xboard polyglot scid chessx pychess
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

# The awk functions of the move-time summaries: the median and the maximum of
# the times in a[1..n], in seconds.
awk_times='
        function median(a, n,   i, j, t) {
            for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        function stats(a, n,   i, m) {
            if (n == 0) return "none"
            for (i = 1; i <= n; i++) if (a[i] > m) m = a[i]
            return sprintf("median %.2f s, max %.2f s", median(a, n), m)
        }
'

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

# xboard is done when the match has its GAMES results, or when the opponent
# has died.
xboard_done() {
    [ "$(grep -a -c -E '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$1" 2>/dev/null)" -ge "$3" ] ||
        in_file "$2" 'second chess program'
}

# Our engine (over polyglot) against $opponent: one game at 30 s each; with a
# fourth argument "ponder" both think on the opponent's time, in two games at
# 1 minute each (xboard gives our engine white, then black).
check_xboard() {
    local engine=$1 tag=$2 dir=$3 ponder=${4:-}
    local pgn=$dir/game.pgn pglog=$dir/polyglot.log problems="" notes=""
    local program=xboard${ponder:+-ponder} games=1 tc=0:30 secs=30
    [ -n "$ponder" ] && { games=2; tc=1:00; secs=60; }
    HOME=$dir/home start_group "$dir/xboard.out" xboard \
        -fcp "polyglot -noini -ec \"$engine\" -log true -lf \"$pglog\"" -fd "$dir" \
        -scp "$opponent" -sd "$dir" \
        -mg "$games" -tc "$tc" -inc 0 "-${ponder:-xponder}" -sgf "$pgn" \
        -engineOutputUp true -showThinking true \
        -debug -nameOfDebugFile "$dir/xboard.debug" -saveSettingsOnExit false
    local pid=$started
    wait_for 20 has_class xboard; sleep 8
    shot "$program" "$tag" 1-playing
    sleep 15
    shot "$program" "$tag" 2-later
    # A game lasts at most both clocks and a few seconds of setting up; xboard
    # pauses between the games of a match with the final position shown (the
    # clocks already reset: the clock at the end of each game is in the TIMES
    # line). At the end it shows the match score in a message and waits for OK.
    local g
    for ((g = 1; g < games; g++)); do
        wait_for $((2 * secs + 20)) xboard_done "$pgn" "$dir/xboard.out" "$g" &&
            shot "$program" "$tag" "3-end-of-game-$g"
    done
    wait_for $((2 * secs + 20)) xboard_done "$pgn" "$dir/xboard.out" "$games"
    if in_file "$dir/xboard.out" 'second chess program'; then
        shot "$program" "$tag" 3-opponent-died
        problems+="no game: $opponent died ($(grep -a -m1 'second chess program' "$dir/xboard.out")), try another OPPONENT; "
    elif in_file "$pgn" '^\[Result "(1-0|0-1|1/2-1/2)"\]'; then
        sleep 1
        shot "$program" "$tag" 3-end
        local results endings
        results=$(grep -a -c -E '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$pgn")
        endings=$(tr '\n' ' ' <"$pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\)' | paste -s -d ';' - | sed 's/;/; /g')
        notes="$results of $games games: $endings"
        [ "$results" -lt "$games" ] && problems+="only $results of $games games ended; "
        echo "$endings" | grep -q -i -E 'illegal|forfeit|on time|exit|crash|disconnect|stall' &&
            problems+="a game ended badly: $endings; "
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
    [ -n "$ponder" ] && xboard_move_times "$program" "$tag" "$pglog" "$dir/move-times.txt"
}

# The time of each of the engine's moves, from polyglot's log (each line
# starts with the time in seconds): from "ponderhit" to the move that polyglot
# hands to xboard, or from a "go" that is not a ponder search (the first
# move, and a move after a ponder miss) to it; and the engine's clock after its
# last move: xboard's "time" before the move less the time it took. One
# summary line per game, with the engine's colour; every move's time in FILE.
xboard_move_times() {
    local program=$1 tag=$2 pglog=$3 file=$4 line
    while IFS= read -r line; do
        echo "   $line"
        summary+=("TIMES $program $tag $line")
    done < <(awk -v file="$file" "$awk_times"'
        function reset() { moves = 0; nhit = 0; ngo = 0; kind = ""; colour = "white"; left = -1; result = "" }
        function flush() {
            games++
            printf "game %d (%s, %s): %d ponderhit->bestmove %s; %d other go->bestmove %s; its clock at the end %.1f s\n",
                games, colour, result, nhit, stats(hit, nhit), ngo, stats(go, ngo), left
        }
        BEGIN { reset() }
        / GUI->Adapter: new$/ { if (moves) flush(); reset() }
        / GUI->Adapter: time [0-9]+$/ { clock = $4 / 100; tclock = $1 }
        / GUI->Adapter: usermove / { if (!moves) colour = "black" }
        / GUI->Adapter: result / { result = $4 }
        / Adapter->Engine: ponderhit$/ { kind = "ponderhit"; start = $1 }
        / Adapter->Engine: go / && !/ ponder/ { kind = "go"; start = $1 }
        / Adapter->GUI: move / {
            moves++
            left = clock - ($1 - tclock)
            if (kind == "ponderhit") hit[++nhit] = $1 - start
            else if (kind == "go") go[++ngo] = $1 - start
            if (kind != "") printf "%d %s %.3f\n", games + 1, kind, $1 - start >file
            kind = ""
        }
        END { if (moves) flush() }' "$pglog" 2>/dev/null)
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

# Fischer random chess in xboard (-variant fischerandom), start position
# $frc_number by xboard's own numbering, two 1-minute games of the engine
# against Stockfish, both over polyglot, which tells each engine
# UCI_Chess960 and hands it the position as a FEN with its castling field;
# xboard gives our engine white, then black. xboard writes castling as O-O
# and O-O-O; polyglot turns the engine's castling, the king taking its rook,
# into that, and the opponent's into the king taking its rook again. PASS
# when the engine castles so in a game, its castling reaches xboard as one,
# and xboard's PGN holds the Variant and FEN tags; the opponent's castlings
# are checked when it makes one, which Stockfish need not. Screenshots after
# each castling and at the end of each game.
check_xboard_960() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local pgn=$dir/game.pgn pglog=$dir/polyglot.log oplog=$dir/polyglot-opponent.log
    HOME=$dir/home start_group "$dir/xboard.out" xboard \
        -variant fischerandom -defaultFrcPosition "$frc_number" \
        -fcp "polyglot -noini -ec \"$engine\" -log true -lf \"$pglog\"" -fd "$dir" \
        -scp "polyglot -noini -ec stockfish -log true -lf \"$oplog\"" -sd "$dir" \
        -mg 2 -tc 1:00 -inc 0 -xponder -sgf "$pgn" \
        -engineOutputUp true -showThinking true -moveHistoryUp true \
        -debug -nameOfDebugFile "$dir/xboard.debug" -saveSettingsOnExit false
    local pid=$started shots=0 games=0 n
    wait_for 20 has_class xboard; sleep 2
    shot xboard-960 "$tag" 1-start
    # A screenshot as soon as each castling has reached xboard; a game lasts
    # at most both clocks and a few seconds of setting up.
    local end=$((SECONDS + 280))
    while [ $SECONDS -lt $end ] && ! xboard_done "$pgn" "$dir/xboard.out" 2 2>/dev/null; do
        n=$(grep -a -c -E 'Adapter->GUI: move O-O|GUI->Adapter: usermove O-O' "$pglog" 2>/dev/null)
        if [ "${n:-0}" -gt "$shots" ]; then
            shots=$n
            sleep 1
            shot xboard-960 "$tag" "2-castled-$shots"
        fi
        if xboard_done "$pgn" "$dir/xboard.out" $((games + 1)) 2>/dev/null; then
            games=$((games + 1))
            shot xboard-960 "$tag" "3-end-of-game-$games"
        fi
        sleep 0.5
    done
    sleep 1
    shot xboard-960 "$tag" 3-end
    stop_group "$pid"
    n=$(grep -a -c -E '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$pgn" 2>/dev/null)
    [ "${n:-0}" -eq 2 ] || problems+="${n:-0} of 2 games ended; "
    [ "$(grep -a -c '^\[Variant "fischerandom"\]' "$pgn" 2>/dev/null)" = "${n:-0}" ] ||
        problems+="a game without the Variant tag fischerandom in $pgn; "
    [ "$(grep -a -c -F "[FEN \"$frc_fen\"]" "$pgn" 2>/dev/null)" = "${n:-0}" ] ||
        problems+="a game without the FEN tag of position $frc_number in $pgn; "
    in_file "$pglog" '[Ii]llegal' && problems+="polyglot logged an illegal move; "
    in_file "$pglog" 'Adapter->Engine: setoption name UCI_Chess960 value true$' || problems+="no setoption UCI_Chess960 true; "
    grep -a -q -F "Adapter->Engine: position fen $frc_fen" "$pglog" || problems+="the position was not sent as its FEN; "
    # The castlings of each game as the engine was told them (the moves of
    # its last position and its last bestmove), read by pychess's rules:
    # white's on odd plies, and our engine is white in the first game.
    local game=0 moves castles ply move san ours=0 theirs=0
    while IFS= read -r moves; do
        game=$((game + 1))
        # shellcheck disable=SC2086
        castles=$(pychess_castlings "$frc_fen" $moves | grep -v '^legal')
        while read -r ply move san; do
            [ -n "$ply" ] || continue
            if [ $((ply % 2)) -eq $((game % 2)) ]; then
                ours=$((ours + 1))
                notes+="game $game: the engine $san as $move at ply $ply; "
                grep -a -A2 "Engine->Adapter: bestmove $move\( \|\$\)" "$pglog" | grep -a -q 'Adapter->GUI: move O-O' ||
                    problems+="the engine's bestmove $move did not reach xboard as a castling; "
            else
                theirs=$((theirs + 1))
                notes+="game $game: the opponent $san, to the engine $move, at ply $ply; "
                in_file "$pglog" 'GUI->Adapter: usermove O-O' || problems+="no castling from xboard; "
            fi
        done <<<"$castles"
    done < <(awk '/GUI->Adapter: new$/ { if (started) print line, move; line = ""; move = ""; started = 0 }
        /Adapter->Engine: position fen / { line = $0; sub(/.* moves /, "", line); if (line == $0) line = ""; move = ""; started = 1 }
        /Engine->Adapter: bestmove / { move = $3 }
        END { if (started) print line, move }' "$pglog")
    [ $ours -gt 0 ] || problems+="the engine did not castle; "
    [ $theirs -gt 0 ] || notes+="the opponent did not castle; "
    notes+="castlings in the PGN: $(sed '/^\[/d; s/{[^}]*}//g' "$pgn" | tr '\n' ' ' | sed 's/{[^}]*}//g' | tr -s ' ' |
        grep -o -E '[0-9]+\. +O-O(-O)?|[0-9]+\. +[^ ]+ +O-O(-O)?' | paste -s -d ',' - | sed 's/,/, /g'); "
    notes+="the ends: $(tr '\n' ' ' <"$pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\)' | paste -s -d ';' - | sed 's/;/; /g')"
    verdict xboard-960 "$tag" "$problems" "$notes"
}

# xboard's engine settings dialog (Engine > Engine #1 Settings...), built
# from the options polyglot passes on from the engine: UCI_LimitStrength is
# ticked and UCI_Elo typed as 1400, and after OK polyglot must send both to
# the engine, which then answers e2e4 clicked on the board.
xboard_options_elo=1400

# xboard_tabs_to PGLOG NAME: how many Tab presses lead from the dialog's first
# field to option NAME: one a field, two for a file (its Browse button), in
# the order of polyglot's "feature option" lines.
xboard_tabs_to() {
    awk -v name="$2" 'index($0, "Adapter->GUI: feature option=\"") {
            o = $0; sub(/.*feature option="/, "", o)
            if (index(o, name " -") == 1) { print tabs + 0; exit }
            tabs += (o ~ / -file /) ? 2 : 1 }' "$1"
}

check_xboard_options() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local pglog=$dir/polyglot.log pid main dialog n
    HOME=$dir/home start_group "$dir/xboard.out" xboard \
        -fcp "polyglot -noini -ec \"$engine\" -log true -lf \"$pglog\"" -fd "$dir" \
        -debug -nameOfDebugFile "$dir/xboard.debug" -saveSettingsOnExit false
    pid=$started
    wait_for 20 has_class xboard; sleep 4
    main=$(xdotool search --onlyvisible --class xboard | head -1)
    xdotool windowmove "$main" 0 0; sleep 1
    # The Engine menu is the menu bar's sixth; its fourth item the settings.
    keys "$main" F10 Right Right Right Right Right
    xdotool key Down Down Down Down Return
    if ! wait_for 10 has_window '^Engine Settings$'; then
        shot xboard-options "$tag" 1-no-engine-settings
        stop_group "$pid"
        verdict xboard-options "$tag" "no Engine Settings dialog; " ""
        return
    fi
    sleep 1
    shot xboard-options "$tag" 1-engine-settings
    local tabs_check tabs_elo
    tabs_check=$(xboard_tabs_to "$pglog" UCI_LimitStrength)
    tabs_elo=$(xboard_tabs_to "$pglog" UCI_Elo)
    if [ -n "$tabs_check" ] && [ -n "$tabs_elo" ]; then
        dialog=$(window '^Engine Settings$')
        xdotool windowfocus "$dialog"; sleep 0.3
        [ "$tabs_check" -gt 0 ] && xdotool key --repeat "$tabs_check" Tab
        xdotool key space
        xdotool key --repeat $((tabs_elo - tabs_check)) Tab
        xdotool key ctrl+a type "$xboard_options_elo"
        xdotool key Tab
        sleep 0.5
        shot xboard-options "$tag" 2-limit-strength-$xboard_options_elo
        # OK, at the bottom right beside Cancel.
        eval "$(xdotool getwindowgeometry --shell "$dialog")"
        click "$dialog" $((WIDTH - 150)) $((HEIGHT - 28))
        wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Engine Settings\$'" ||
            problems+="the dialog did not close on OK; "
    else
        problems+="polyglot passed on no UCI_LimitStrength or UCI_Elo; "
    fi
    # e2e4 on the board, whose a8 is at 3,109 with squares of 50 pixels.
    xdotool mousemove 228 434 click 1; sleep 0.3
    xdotool mousemove 228 334 click 1
    # Stockfish at a limited strength thinks as long as at full strength:
    # 20 s and more at 5 minutes for 40 moves on a busy machine.
    wait_for 60 in_file "$pglog" 'Adapter->GUI: move ' || problems+="the engine did not answer e2e4; "
    sleep 1
    shot xboard-options "$tag" 3-answer
    stop_group "$pid"
    notes="the dialog's options: $(sed -n -E 's/.*Adapter->GUI: feature option="([^"]*[^ ]) -([a-z]+).*/\1/p' "$pglog" |
        grep -v '^Polyglot ' | awk '!seen[$0]++' | paste -s -d ',' - | sed 's/,/, /g')"
    for n in 'setoption name UCI_LimitStrength value true' "setoption name UCI_Elo value $xboard_options_elo"; do
        in_file "$pglog" "Adapter->Engine: $n\$" || problems+="no \"$n\" sent; "
    done
    # The engine's book options as polyglot passes them on (a string option
    # named "... File" becomes a file, with a Browse button), beside
    # polyglot's own book, which would play for the engine when on.
    local option passed
    for option in OwnBook 'Book File'; do
        uci_option "$engine" "$option" >/dev/null || continue
        passed=$(sed -n -E "s/.*Adapter->GUI: feature option=\"($option -[a-z]+.*)\"\$/\1/p" "$pglog" | head -1)
        [ -n "$passed" ] || problems+="polyglot did not pass on $option; "
        notes+="; the engine's ${passed:-$option: not passed on}"
    done
    notes+="; polyglot's own: $(sed -n -E 's/.*Adapter->GUI: feature option="(Polyglot Book[A-Za-z]* -[a-z]+.*)"$/\1/p' "$pglog" |
        awk '!seen[$0]++' | paste -s -d ',' - | sed 's/,/, /g')"
    notes+="; the answer: $(awk '/Adapter->Engine: go / && !/ ponder/ && !go { go = $1 }
        /Adapter->GUI: move / && go { printf "%s in %.3f s", $4, $1 - go; exit }' "$pglog")"
    verdict xboard-options "$tag" "$problems" "$notes"
}

# ---------------------------------------------------------------- scid

# Scid's default layout opens the analysis window of the first engine of its
# list at start; its options file (Tcl) turns on its own log of the engine
# conversation on standard output. scid_setup ENGINE TAG DIR writes both
# files, and adds the Tcl on its standard input to the options file.
scid_setup() {
    local engine=$1 tag=$2 dir=$3
    local cfg=$dir/home/.scid4.7/config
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
    cat >>"$cfg/options.dat"
}

# scid_start DIR: Scid as scid_setup left it in DIR, its output in
# DIR/scid.out; its process group in $pid, its main window in $main.
scid_start() {
    HOME=$1/home start_group "$1/scid.out" scid
    pid=$started
    wait_for 30 has_window "^Scid - "; sleep 4
    main=$(window "^Scid - ")
}

# scid_serious_game PROGRAM TAG DIR MAIN [CONFIGURE]: Play > Serious game >
# Play, with the default 5 min + 10 s, after the command CONFIGURE (if any)
# has done its part in the "Game configuration" dialog; we move e2e4 and wait
# for the engine's answer. The conversation of the game is left in
# DIR/serious.log; adds to $problems and $notes.
scid_serious_game() {
    local program=$1 tag=$2 dir=$3 main=$4 configure=${5:-}
    local conv=$dir/scid.out mark
    mark=$(wc -l <"$conv")
    click "$main" 300 15
    click "$main" 330 42
    if ! wait_for 10 has_window "^Game configuration"; then
        shot "$program" "$tag" 4-no-serious-game-dialog
        problems+="no serious game dialog; "
        return
    fi
    shot "$program" "$tag" 4-serious-game-dialog
    [ -n "$configure" ] && "$configure"
    keys "$(window '^Game configuration')" Return; sleep 6
    click "$main" 221 377
    click "$main" 221 288
    # The engine may think a long while on a 5-minute clock, but never past
    # half of it: 150 s.
    if wait_for 160 sh -c "tail -n +$((mark + 1)) '$conv' | grep -a -q '^Engine: bestmove'"; then sleep 1
    else problems+="the engine did not answer in the serious game; "; fi
    sleep 1
    shot "$program" "$tag" 5-serious-game-answer
    tail -n +"$((mark + 1))" "$conv" >"$dir/serious.log"
    notes+="; serious game: $(grep -a -c '^Engine: bestmove' "$dir/serious.log") engine moves"
    grep -a -q 'Engine terminated' "$dir/serious.log" &&
        problems+="serious game engine ended: $(grep -a 'Engine terminated' "$dir/serious.log" | head -1); "
    has_window "^Scid$" && problems+="Scid shows a message box; "
}

check_scid() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local log=$dir/home/.scid4.7/log/engine1.log
    scid_setup "$engine" "$tag" "$dir" </dev/null
    local pid main
    scid_start "$dir"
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

    scid_serious_game scid "$tag" "$dir" "$main"
    stop_group "$pid"
    verdict scid "$tag" "$problems" "$notes"
}

# Scid's "Configure UCI engine" dialog, reached as a user who wants a weaker
# opponent reaches it: Play > Serious game, its button below the engines'
# list. Scid lists "Limit ELO" (UCI_LimitStrength) and UCI_Elo, which steps
# by 50, first; the dialog's widgets, with their places and texts, are
# printed by a Tcl timer once each window has been up for a second. Limit ELO
# is ticked, UCI_Elo typed as 1400 and saved; the serious game must then send
# them to the engine.
scid_options_elo=1400

check_scid_options() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    scid_setup "$engine" "$tag" "$dir" <<'EOF2'
proc guiCheckWidgets {w} {
  foreach c [winfo children $w] {
    set text ""
    catch {set text [$c cget -text]}
    if {[winfo class $c] eq "TEntry"} { set text [$c get] }
    puts "guiCheck widget $c [winfo class $c] [winfo rootx $c] [winfo rooty $c] [winfo width $c] [winfo height $c] [string map {"\n" " "} $text]"
    guiCheckWidgets $c
  }
}
proc guiCheckWhere {} {
  foreach w {.configSerGameWin .uciConfigWin} {
    if {![winfo exists $w]} { unset -nocomplain ::guiCheckSeen($w); continue }
    if {[winfo ismapped $w] && ![info exists ::guiCheckSeen($w)]} {
      set ::guiCheckSeen($w) 1
      after 1000 [list guiCheckWidgets $w]
    }
  }
  after 300 guiCheckWhere
}
after 300 guiCheckWhere
EOF2
    local pid main
    scid_start "$dir"
    scid_serious_game scid-options "$tag" "$dir" "$main" scid_limit_elo
    stop_group "$pid"
    local shown
    shown=$(awk '$1 == "guiCheck" && $2 == "widget" && $3 ~ /^\.uciConfigWin\..*\.fopt\./ && $4 ~ /^T(Label|Checkbutton)$/ {
            $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = ""; sub(/^ +/, ""); print }' "$dir/scid.out" | paste -s -d ';' - | sed 's/;/; /g')
    notes="the dialog shows: ${shown:-nothing}$notes"
    local n
    for n in 'setoption name UCI_LimitStrength value true' "setoption name UCI_Elo value $scid_options_elo"; do
        in_file "$dir/serious.log" "^Scid  : $n\$" || problems+="no \"$n\" in the serious game; "
    done
    # Scid names OwnBook "Use engine book"; a string option is an entry
    # beside a label that gives the default in brackets.
    if uci_option "$engine" OwnBook >/dev/null; then
        echo "$shown" | grep -q 'Use engine book' || problems+="no OwnBook (Use engine book) in the dialog; "
    fi
    local default label value
    if default=$(uci_option "$engine" 'Book File' | sed -n 's/.* default //p') && [ -n "$default" ]; then
        label=$(awk '$1 == "guiCheck" && $2 == "widget" && $3 ~ /\.fopt\.label[0-9]+$/ && $9 == "Book" && $10 == "File" { l = $3 }
            END { print l }' "$dir/scid.out")
        value=$(awk -v p="${label/label/opt}" '$1 == "guiCheck" && $2 == "widget" && $3 == p {
                $1 = $2 = $3 = $4 = $5 = $6 = $7 = $8 = ""; sub(/^ +/, ""); v = $0 }
            END { print v }' "$dir/scid.out")
        [ -n "$label" ] && [ "$value" = "$default" ] ||
            problems+="no Book File entry holding $default in the dialog; "
        notes+="; its Book File entry holds ${value:-nothing}; Scid sent: $(grep -a -E '^Scid  : setoption name (OwnBook|Book File) ' "$dir/serious.log" |
            sed 's/^Scid  : //' | paste -s -d ',' - | sed 's/,/, /g')"
    fi
    verdict scid-options "$tag" "$problems" "$notes"
}

# scid_widget PATH-REGEX [TEXT-REGEX]: the centre "X Y" of the last widget of
# Scid's guiCheck lines whose path (and text) match, in $dir/scid.out.
scid_widget() {
    awk -v p="$1" -v t="${2:-}" '$1 == "guiCheck" && $2 == "widget" && $3 ~ p {
            text = ""; for (i = 9; i <= NF; i++) text = text (i > 9 ? " " : "") $i
            if (t == "" || text ~ t) { x = $5 + int($7 / 2); y = $6 + int($8 / 2) } }
        END { if (x != "") print x, y }' "$dir/scid.out"
}

# In the serious game's dialog (called by scid_serious_game, whose $program,
# $tag and $dir it uses): the engine configuration, Limit ELO ticked and
# UCI_Elo set, then saved.
scid_limit_elo() {
    local at label x y
    wait_for 5 sh -c "grep -a -q '^guiCheck widget .configSerGameWin.fengines.bEngineConfig ' '$dir/scid.out'"
    at=$(scid_widget '^\.configSerGameWin\.fengines\.bEngineConfig$')
    [ -n "$at" ] || { problems+="no Configure UCI engine button; "; return; }
    xdotool mousemove $at click 1
    if ! wait_for 10 sh -c "grep -a -q '^guiCheck widget .uciConfigWin' '$dir/scid.out'"; then
        shot "$program" "$tag" 4a-no-engine-configuration
        problems+="no engine configuration dialog; "
        return
    fi
    shot "$program" "$tag" 4a-engine-configuration
    at=$(scid_widget '^\.uciConfigWin\..*\.fopt\.opt[0-9]+$' '^Limit ELO')
    [ -n "$at" ] && xdotool mousemove $at click 1 || problems+="no Limit ELO in the dialog; "
    sleep 0.5
    # The UCI_Elo box takes digits only, so that it is never empty: the new
    # value goes in front of the old one, which is then deleted.
    label=$(awk '$1 == "guiCheck" && $2 == "widget" && $3 ~ /\.fopt\.label[0-9]+$/ && $9 == "UCI_Elo" { l = $3 } END { print l }' "$dir/scid.out")
    at=$(scid_widget "^${label/label/opt}\$")
    if [ -n "$label" ] && [ -n "$at" ]; then
        read -r x y <<<"$at"
        xdotool mousemove $((x - 10)) "$y" click 1 key Home type "$scid_options_elo"
        xdotool key Delete Delete Delete Delete
    else
        problems+="no UCI_Elo in the dialog; "
    fi
    sleep 0.5
    shot "$program" "$tag" 4b-limit-elo-$scid_options_elo
    at=$(scid_widget '^\.uciConfigWin\..*\.fbuttons\.save$')
    [ -n "$at" ] && xdotool mousemove $at click 1 || problems+="no Save button; "
    sleep 1
}

# Scid's analysis window set to three lines: the "Analysis" tab, then two
# clicks on the up arrow of "Lines" (enabled once the engine has listed
# MultiPV); whether Scid sent MultiPv 3 for it.
scid_three_lines() {
    local main=$1 log=$2
    click "$main" 507 44
    click "$main" 632 277
    click "$main" 632 277
    wait_for 5 in_file "$log" '^Scid  : setoption name MultiPv value 3'
}

# Scid's analysis window with three lines (MultiPv 3) on a middlegame
# position, as a user who turns the "Lines" box up before starting the engine:
# screenshots 2, 4 and 8 s after the start. A Tcl timer prints the depth the
# window shows, and the time of that line, every 50 ms (Scid reads one engine
# line per turn of its event loop, so a flood of lines puts the window behind
# the search): the depth shown when the screenshot is done stands beside the
# depth the engine had reached when it began, from the time in the engine's
# own info lines. More than one depth behind fails.
scid_lines_fen='r1bq1rk1/pp1nbppp/2p1pn2/3p2B1/2PP4/2NBPN2/PP3PPP/R2QK2R w KQ - 0 8'

check_scid_lines() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local conv=$dir/scid.out log=$dir/home/.scid4.7/log/engine1.log
    scid_setup "$engine" "$tag" "$dir" <<EOF
after 1500 { sc_game startBoard {$scid_lines_fen}; updateBoard -pgn }
proc guiCheckDepth {} {
  if {[info exists ::analysis(analyzeMode1)] && \$::analysis(analyzeMode1)} {
    if {![info exists ::guiCheckStart]} {
      set ::guiCheckStart [clock milliseconds]
      puts "guiCheck start \$::guiCheckStart"
    }
    puts "guiCheck shown [clock milliseconds] \$::analysis(depth1) \$::analysis(time1)"
  }
  after 50 guiCheckDepth
}
after 300 guiCheckDepth
EOF
    local pid main
    scid_start "$dir"
    wait_for 10 in_file "$log" 'setoption name Hash value 32'
    scid_three_lines "$main" "$log" || problems+="Scid did not send MultiPv 3 before the start; "
    # Then the start button.
    shot scid-lines "$tag" 1-before-start
    local t0 at s shots=() ends=()
    t0=$(date +%s%3N)
    click "$main" 436 281
    for s in 2 4 8; do
        at=$((t0 + s * 1000 - $(date +%s%3N)))
        [ $at -gt 0 ] && sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
        shots+=("$(date +%s%3N)")
        shot scid-lines "$tag" "2-at-${s}s"
        ends+=("$(date +%s%3N)")
    done
    # Time for Scid to read what the engine wrote until the last screenshot.
    sleep 6
    click "$main" 436 281; sleep 1
    stop_group "$pid"
    in_file "$log" 'Engine terminated' && problems+="analysis engine ended: $(grep -a 'Engine terminated' "$log" | head -1); "

    local start
    start=$(sed -n 's/^guiCheck start \([0-9]*\)$/\1/p' "$conv" | head -1)
    if [ -z "$start" ]; then
        problems+="the analysis did not start; "
        verdict scid-lines "$tag" "$problems" "$notes"
        return
    fi
    # Lines of the multipv 1 kind carry the depth the window shows at the top.
    local first
    first=$(awk '/^Engine: info / {
            for (i = 3; i < NF; i++) if ($i == "time" && $(i + 1) > 1000) exit
            n++ }
        END { print n + 0 }' "$log")
    notes="$first engine lines in its first second, $(grep -a -c '^Engine: info .*multipv 3 .* pv ' "$log") with multipv 3"
    local k shown line_time reached lag=0
    for k in 0 1 2; do
        s=$((2 ** (k + 1)))
        read -r shown line_time < <(awk -v t="${ends[k]}" '$1 == "guiCheck" && $2 == "shown" && $3 <= t { d = $4; s = $5 }
            END { printf "%d %.2f\n", d, s }' "$conv")
        reached=$(awk -v t=$((shots[k] - start)) '/^Engine: info .* pv / {
                d = ""; ms = ""
                for (i = 3; i < NF; i++) { if ($i == "depth") d = $(i + 1); if ($i == "time") ms = $(i + 1) }
                if (ms != "" && ms + 0 <= t && d + 0 > best) best = d + 0 }
            END { print best + 0 }' "$log")
        notes+="; at ${s} s shown depth $shown (its line from ${line_time} s), engine at depth $reached"
        [ "$shown" -lt $((reached - 1)) ] && lag=1
    done
    [ $lag -eq 0 ] || problems+="the window was more than one depth behind the engine; "
    verdict scid-lines "$tag" "$problems" "$notes"
}

# Scid's analysis window with three lines (MultiPv 3) on the start position,
# stopped with its start/stop button as a user stops it: after 1, 1.5, 2, 3,
# 4.5 and 6 s of analysis, each a new start, so that the stops fall at
# different places inside a depth. A Tcl timer prints the lines the window holds (Scid's multiPVraw
# list: the depth and first move of each) whenever they change or the
# analysis stops; after each stop the window must hold three lines with
# three different first moves, and so must the engine's last line of each
# multipv before its bestmove, in Scid's log of the conversation. A
# screenshot after each stop.
scid_stop_after="1 1.5 2 3 4.5 6"

check_scid_stop_lines() {
    local engine=$1 tag=$2 dir=$3 problems="" notes=""
    local conv=$dir/scid.out log=$dir/home/.scid4.7/log/engine1.log
    scid_setup "$engine" "$tag" "$dir" <<'EOF'
proc guiCheckLines {} {
  if {[info exists ::analysis(multiPVraw1)] && [info exists ::analysis(analyzeMode1)]} {
    set text "$::analysis(analyzeMode1)"
    foreach line $::analysis(multiPVraw1) {
      append text " [lindex $line 0]:[lindex [lindex $line 2] 0]"
    }
    if {![info exists ::guiCheckLast] || $text ne $::guiCheckLast} {
      set ::guiCheckLast $text
      puts "guiCheck lines $text"
    }
  }
  after 50 guiCheckLines
}
after 300 guiCheckLines
EOF
    local pid main
    scid_start "$dir"
    wait_for 10 in_file "$log" 'setoption name Hash value 32'
    scid_three_lines "$main" "$log" || problems+="Scid did not send MultiPv 3; "
    local after round=0 mark shown first
    for after in $scid_stop_after; do
        round=$((round + 1))
        # The start/stop button.
        click "$main" 436 281
        sleep "$after"
        mark=$(wc -l <"$conv")
        click "$main" 436 281
        wait_for 5 sh -c "tail -n +$((mark + 1)) '$conv' | grep -a -q '^guiCheck lines 0'"
        sleep 1.5
        shot scid-stop-lines "$tag" "$round-stopped-after-${after}s"
        # What the window holds once stopped: DEPTH:MOVE a line.
        shown=$(tail -n +"$((mark + 1))" "$conv" | sed -n 's/^guiCheck lines 0 //p' | tail -1)
        first=$(tr ' ' '\n' <<<"$shown" | cut -s -d: -f2 | sort -u | grep -c .)
        notes+="stopped after ${after} s, the window's lines (depth:move): ${shown:-none}; "
        [ "$first" -eq 3 ] || problems+="after the stop at ${after} s the window's lines had $first different first moves (${shown:-none}); "
    done
    stop_group "$pid"
    in_file "$log" 'Engine terminated' && problems+="analysis engine ended: $(grep -a 'Engine terminated' "$log" | head -1); "
    # The engine's last line of each multipv before each bestmove.
    local engine_lines
    engine_lines=$(awk '/^Scid  : go / { delete pv; delete depth }
        /^Engine: info .*multipv [0-9]+ .* pv / {
            for (i = 3; i < NF; i++) { if ($i == "multipv") k = $(i + 1); if ($i == "depth") d = $(i + 1); if ($i == "pv") m = $(i + 1) }
            pv[k] = m; depth[k] = d }
        /^Engine: bestmove / {
            line = ""; split("", seen); distinct = 0
            for (k = 1; k <= 3; k++) { line = line sprintf(" %s:%s", depth[k], pv[k]); if (pv[k] != "" && !seen[pv[k]]++) distinct++ }
            print distinct, line }' "$log")
    notes+="the engine's last lines before each bestmove (depth:move):$(awk '{ $1 = ""; printf ";%s", $0 }' <<<"$engine_lines" | cut -c2-)"
    [ "$(grep -c . <<<"$engine_lines")" -eq "$round" ] || problems+="$(grep -c . <<<"$engine_lines") bestmoves for $round stops; "
    awk '$1 != 3 { bad = 1 } END { exit !bad }' <<<"$engine_lines" &&
        problems+="the engine's last three lines before a bestmove did not begin with three different moves; "
    verdict scid-stop-lines "$tag" "$problems" "$notes"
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

# ---------------------------------------------------------------- pychess

# The conversation with the engine in pychess's debug log, each line stamped
# to the millisecond: "SECONDS TEXT" a line, sent and received alike (the
# engine's task name, its file's name capitalised, is in parentheses);
# pychess_conversation LOG [OTHER] leaves out the lines of the task OTHER.
pychess_conversation() {
    sed -n -E "s/^([0-9]+):([0-9]+):([0-9.]+) \('([^']*)', '[^']*'\) DEBUG: (.+)$/\1 \2 \3\t\4\t\5/p" "$1" 2>/dev/null |
        awk -F '\t' -v other="${2:-}" '$2 != other {
            split($1, t, " "); printf "%.3f %s\n", t[1] * 3600 + t[2] * 60 + t[3], $3 }'
}

# The engine's answers so far: "COUNT MOVE PONDER", where an answer is the
# first bestmove after a ponderhit or after a go that is not a ponder search;
# the bestmove of a ponder search ended by "stop" (a missed guess) is not one.
pychess_answers() {
    pychess_conversation "$1" | awk '
        $2 == "go" && $3 == "ponder" { pondering = 1; next }
        $2 == "stop" { if (pondering) skip = 1; pondering = 0; next }
        $2 == "ponderhit" || $2 == "go" { open = 1; pondering = 0; next }
        $2 == "bestmove" {
            if (skip) { skip = 0; next }
            if (open) { n++; move = $3; ponder = ($4 == "ponder") ? $5 : ""; open = 0 }
        }
        END { print n + 0, move, ponder }'
}

pychess_answered() {
    local got
    read -r got _ <<<"$(pychess_answers "$1")"
    [ "$got" -ge "$2" ] || in_file "$1" 'GameModel\.end:'
}

# The human side's move in POSITION (a UCI position command): Stockfish's
# choice at 100 ms, or nothing when the game is over; SETUP, when given, is a
# command sent before the position (the option of a variant). Stockfish is
# told to quit only once it has answered: on a busy machine its start alone
# can take longer than the search, and a quit cuts the search short.
human_move() {
    local line move=""
    coproc human { stockfish 2>/dev/null; }
    printf '%s\n' ${2:+"$2"} "$1" 'go movetime 100' >&"${human[1]}"
    while read -r -t 20 line <&"${human[0]}"; do
        case $line in bestmove*) read -r _ move _ <<<"$line"; break ;; esac
    done
    echo quit >&"${human[1]}"
    wait "$human_PID" 2>/dev/null
    [ "$move" = "(none)" ] || echo "$move"
}

# board_click SQUARE: a click on a square of pychess's board, white at the
# bottom, in the window placed at 0,0 and sized 1270x1000 by pychess_game
# (a8's top left corner is then at 172,184 and a square is 56 pixels wide).
board_click() {
    local file=$(( $(printf '%d' "'${1:0:1}") - 97 )) rank=$(( ${1:1:1} - 1 ))
    xdotool mousemove $((172 + 56 * file + 28)) $((184 + 56 * (7 - rank) + 28)) click 1
    sleep 0.3
}

# pychess_setup ENGINE TAG DIR LEVEL [WHITE]: pychess's configuration in
# DIR/home for a game of a human with white against the engine at LEVEL (the
# New Game dialog's slider, 1 to 20), blitz 5 minutes; with WHITE, that engine
# plays white at level 20 instead of the human, through a link named
# white-engine, so that its lines in pychess's log carry a name of their own.
# Adds to $notes.
pychess_setup() {
    local engine=$1 tag=$2 dir=$3 level=$4 white=${5:-}
    local cfg=$dir/home/.config/pychess path
    # pychess drops an engine whose command is not a file.
    path=$(command -v "$engine")
    mkdir -p "$cfg"
    # pychess 1.0.3 forgets that Ponder is on when it sets UCI_AnalyseMode
    # after it, and so never ponders with an engine that has that option
    # (Stockfish): such an engine runs with the option hidden.
    if { echo uci; sleep 1; echo quit; } | "$path" 2>/dev/null | grep -q '^option name UCI_AnalyseMode '; then
        printf '#!/bin/sh
"%s" "$@" | sed -u "/^option name UCI_AnalyseMode /d"
' "$path" >"$dir/$tag-for-pychess"
        chmod +x "$dir/$tag-for-pychess"
        path=$dir/$tag-for-pychess
        notes+="UCI_AnalyseMode hidden from pychess; "
    fi
    # Without /usr/games on the PATH pychess finds no other engine than its
    # own PyChess.py; the players' list has the human, then the engines by
    # name (lower case).
    local names=("${tag,,}" pychess.py) entries white_player=0
    entries=$(printf ' {"name": "%s", "protocol": "uci", "command": "%s", "recheck": true}' "$tag" "$path")
    if [ -n "$white" ]; then
        ln -sf "$(command -v "$white")" "$dir/white-engine"
        entries+=$(printf ',\n {"name": "white-engine", "protocol": "uci", "command": "%s", "recheck": true}' "$dir/white-engine")
        names+=(white-engine)
        white_player=$(pychess_player white-engine "${names[@]}")
    fi
    printf '[\n%s\n]\n' "$entries" >"$cfg/engines.json"
    # The New Game dialog as it was left: no book moves for the engine (its
    # book covers the first 13 plies), no hint or spy engines, no downloads,
    # no animation.
    cat >"$cfg/config" <<EOF2
[General]
show_tip_at_startup = False
dont_show_externals_at_startup = True
analyzer_check = False
inv_analyzer_check = False
online_egtb_check = False
opening_check = False
book_depth_max = 0
autoPromote = True
noAnimation = True
useSounds = False
whitePlayerCombobox = $white_player
skillSlider1 = 20
blackPlayerCombobox = $(pychess_player "${tag,,}" "${names[@]}")
skillSlider2 = $level
blitzRadio = True
ngblitz min = 5
ngblitz gain = 0
EOF2
}

# pychess_player NAME NAMES...: NAME's place in the players' list of NAMES.
pychess_player() {
    local name=$1; shift
    printf '%s\n' "$@" | LC_ALL=C sort | awk -v n="$name" '$0 == n { print NR; exit }'
}

# pychess_start PROGRAM TAG DIR: pychess as pychess_setup left it, its
# window placed at 0,0 and sized 1270x1000; its process group in $pid, its
# window in $main, its log in $log once a game has started. Fails, with a
# screenshot and a word in $problems, when no window shows.
pychess_start() {
    HOME=$3/home PATH=/usr/bin:/bin start_group "$3/pychess.out" \
        env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
        /usr/games/pychess --no-version-check --log-debug
    pid=$started
    log=/dev/null
    if ! wait_for 40 has_window ' - PyChess$'; then
        shot "$1" "$2" 1-no-window
        stop_group "$pid"
        problems+="pychess showed no window; "
        return 1
    fi
    # Its main window is "... - PyChess", not the splash window "pychess"
    # before it (xdotool's names match without regard to case). pychess
    # places it itself once up, seconds later on a busy machine: the window
    # is placed until it stays so.
    local kept=0 X Y WIDTH HEIGHT
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
        sleep 1
        main=$(window ' - PyChess$') X=0 Y=0 WIDTH=0 HEIGHT=0
        [ -n "$main" ] && eval "$(xdotool getwindowgeometry --shell "$main" 2>/dev/null)"
        if [ "$WIDTH" -eq 1270 ] && [ "$HEIGHT" -eq 1000 ] && [ "$X" -le 10 ] && [ "$Y" -le 60 ]; then
            kept=$((kept + 1))
            [ $kept -ge 3 ] && break
        else
            kept=0
            [ -n "$main" ] && xdotool windowmove "$main" 0 0 windowsize "$main" 1270 1000 2>/dev/null
        fi
    done
    [ $kept -ge 3 ] || problems+="pychess's window did not stay where it was put; "
}

# pychess_log DIR: pychess's debug log, once a game has begun.
pychess_log() { ls -t "$1"/home/.local/share/pychess/*.log 2>/dev/null | head -1; }

# The Move History tab of the game's side panel, in front of the score graph;
# the pointer then leaves it, so that its tooltip does not cover the moves.
pychess_move_history() { xdotool mousemove 1010 152 click 1 sleep 0.3 mousemove 700 400; sleep 0.5; }

# pychess_game PROGRAM TAG DIR MOVES SECONDS: pychess as pychess_setup left
# it, the New Game dialog taken as it is, and the human's moves clicked until
# the game ends, MOVES moves each, or SECONDS; screenshots PROGRAM-TAG-*.
# Leaves pychess's log in $log, the human's moves in $n, the engine's
# answers in $count and the moves of the game in $played; adds to $problems
# and $notes.
pychess_game() {
    local program=$1 tag=$2 dir=$3 limit=$4 seconds=$5 pid main
    n=0 count=0 played=""
    pychess_start "$program" "$tag" "$dir" || return
    for _ in 1 2 3; do
        keys "$main" ctrl+n
        wait_for 10 has_window '^New Game$' && break
    done
    if ! has_window '^New Game$'; then
        shot "$program" "$tag" 1-no-new-game-dialog
        stop_group "$pid"
        problems+="no New Game dialog; "
        return
    fi
    shot "$program" "$tag" 1-new-game
    keys "$(window '^New Game$')" Return
    log=$(pychess_log "$dir")
    wait_for 20 sh -c "grep -a -q 'DEBUG: ucinewgame' '$log'" || problems+="the engine got no ucinewgame; "
    sleep 2
    pychess_move_history

    # The human moves, then waits for the engine's answer; every other move
    # is the reply the engine ponders on, when it does.
    local moves=() m move ponder=""
    local end=$((SECONDS + seconds))
    while [ -z "$problems" ] && [ $n -lt "$limit" ] && [ $SECONDS -lt $end ]; do
        in_file "$log" 'GameModel\.end:' && break
        m=""
        [ $((n % 2)) -eq 1 ] && m=$ponder
        [ -n "$m" ] || m=$(human_move "position startpos${moves:+ moves ${moves[*]}}")
        [ -n "$m" ] || break
        # pychess promotes to a queen by itself (autoPromote).
        [ ${#m} -eq 5 ] && m=${m:0:4}q
        board_click "${m:0:2}"
        board_click "${m:2:2}"
        moves+=("$m"); n=$((n + 1))
        if ! wait_for 180 pychess_answered "$log" "$n"; then
            problems+="no answer to move $n ($m): the click missed, or the engine hangs; "
            break
        fi
        read -r count move ponder <<<"$(pychess_answers "$log")"
        [ "$count" -ge "$n" ] || break
        moves+=("$move")
        # pychess may draw the board a moment after the move list.
        case $n in
            1) sleep 1; shot "$program" "$tag" 2-first-move ;;
            8) sleep 1; shot "$program" "$tag" 3-move-8 ;;
            20) sleep 1; shot "$program" "$tag" 3-move-20 ;;
        esac
        sleep 0.3
    done
    played=${moves[*]}
    sleep 2
    shot "$program" "$tag" 4-end
    stop_group "$pid"
    in_file "$log" 'Player died|ENGINE_DIED' && problems+="the engine died; "
    read -r count _ <<<"$(pychess_answers "$log")"
    notes+="$n human moves, $count engine answers"
    in_file "$log" 'GameModel\.end:' && notes+=", game over"
}

# pychess turns pondering off when two engines play each other, so the engine
# (black, level 20, which turns its Ponder option on) plays a human side that
# is driven here: each of its moves is two clicks on the board, and the move
# is Stockfish's at 100 ms, or every other move the reply our engine ponders
# on, so that there are ponder hits and misses both. The game lasts until it
# ends, 80 moves, or 10 minutes.
check_pychess() {
    local engine=$1 tag=$2 dir=$3 problems="" notes="" log n count
    pychess_setup "$engine" "$tag" "$dir" 20
    pychess_game pychess "$tag" "$dir" 80 600
    in_file "$log" "DEBUG: setoption name Ponder value true" || problems+="Ponder not turned on; "
    grep -a -q -E "DEBUG: go ponder" "$log" || problems+="no go ponder; "
    grep -a -q -E "DEBUG: ponderhit" "$log" || problems+="no ponderhit; "
    verdict pychess "$tag" "$problems" "$notes"
    [ "$count" -gt 0 ] && pychess_move_times "pychess $tag" "$log" "$dir/move-times.txt"
}

# A won ending in pychess, as a user sets it up: Game > New Game > From Game
# Notation, the position typed there as a FEN, the players and clock as
# pychess_setup left them: Stockfish at level 20 with the bare king (white),
# the engine at level 8 with king and rook (black), 5 minutes. PASS when the
# engine mates; the number of its moves, the game, and each move's time.
pychess_krk_fen='r3k3/8/8/8/4K3/8/8/8 b - - 0 1'
pychess_krk_level=8

check_pychess_krk() {
    local engine=$1 tag=$2 dir=$3 problems="" notes="" log pid main dialog
    pychess_setup "$engine" "$tag" "$dir" "$pychess_krk_level" stockfish
    if ! pychess_start pychess-krk "$tag" "$dir"; then
        verdict pychess-krk "$tag" "$problems" ""
        return
    fi
    # The menu's items have no mnemonics: Game, New Game, its third item.
    keys "$main" F10
    xdotool key Down Right Down Down Return
    if ! wait_for 10 has_window '^Enter Game$'; then
        shot pychess-krk "$tag" 1-no-enter-game-dialog
        stop_group "$pid"
        verdict pychess-krk "$tag" "no Enter Game dialog; " ""
        return
    fi
    dialog=$(window '^Enter Game$')
    # The notation box, at the dialog's top right.
    click "$dialog" 480 66
    xdotool type --delay 30 "$pychess_krk_fen"
    sleep 0.5
    shot pychess-krk "$tag" 1-enter-game
    keys "$dialog" alt+s
    log=$(pychess_log "$dir")
    wait_for 20 sh -c "grep -a -q 'DEBUG: position fen $pychess_krk_fen' '$log'" ||
        problems+="the engine was not given the position; "
    pychess_move_history
    sleep 3
    shot pychess-krk "$tag" 2-start
    # Stockfish takes up to 15 s a move on its 5 minutes, the engine about
    # a second: 15 minutes are more than a game to the 50-move rule takes.
    wait_for 900 in_file "$log" 'GameModel\.end:' || problems+="the game did not end; "
    sleep 1
    shot pychess-krk "$tag" 3-end
    stop_group "$pid"
    in_file "$log" 'Player died|ENGINE_DIED' && problems+="an engine died; "

    local status reason moves game
    read -r status reason < <(sed -n -E 's/.*GameModel\.end: .* Ending a game with status ([0-9]+) for reason ([0-9]+).*/\1 \2/p' "$log" | head -1)
    # pychess's game states and reasons: 5 black won, 29 by mate.
    [ "${status:-}" = 5 ] && [ "${reason:-}" = 29 ] ||
        problems+="the engine did not mate: status ${status:-none}, reason ${reason:-none} (pychess's Utils/const.py); "
    moves=$(pychess_conversation "$log" White-engine | awk '
        $2 == "position" { line = $0; sub(/.* moves /, "", line); if (line == $0) line = ""; last = "" }
        $2 == "bestmove" { last = $3 }
        END { print line, last }')
    read -r -a game <<<"$moves"
    # The engine, black, moves first: its moves are the odd plies.
    notes+="$(( (${#game[@]} + 1) / 2 )) moves of the engine: $(pychess_movetext "$dir" "$pychess_krk_fen" "${game[@]}")"
    verdict pychess-krk "$tag" "$problems" "$notes"
    pychess_move_times "pychess-krk $tag level $pychess_krk_level" "$log" "$dir/move-times.txt" \
        "$pychess_krk_level" White-engine
}

# A Fischer random start position by its standard number (the one xboard's
# -defaultFrcPosition takes), as a FEN with its castling field in file
# letters: QNRBBKNR, where the knight on g1 is all that stands between the
# king on f1 and its castling with the h rook (to g1, the rook to f1), so
# that both sides may castle early: $frc_opening brings that knight out.
frc_number=201
frc_fen='qnrbbknr/pppppppp/8/8/8/8/PPPPPPPP/QNRBBKNR w HChc - 0 1'
frc_opening=g1f3

# pychess_castlings FEN MOVES...: by pychess's own modules, reading the moves
# as Fischer random chess: a line "PLY MOVE SAN" for each castling among
# them (ply 1 is the first move), then "legal MOVE..." with the castlings
# the side to move may play next, each as the king taking its rook.
pychess_castlings() {
    /usr/bin/python3 - "$@" <<'EOF' 2>/dev/null
import sys
from pychess.Utils.const import FISCHERRANDOMCHESS, CASTLE_KR, KING_CASTLE, QUEEN_CASTLE
from pychess.Utils.lutils.LBoard import LBoard
from pychess.Utils.lutils.lmovegen import genAllMoves
from pychess.Utils.lutils.lmove import FLAG, parseAN, toAN, toSAN
board = LBoard(FISCHERRANDOMCHESS)
board.applyFen(sys.argv[1])
def castlings():
    legal = []
    for move in genAllMoves(board):
        if FLAG(move) in (KING_CASTLE, QUEEN_CASTLE):
            board.applyMove(move)
            if not board.opIsChecked():
                legal.append(move)
            board.popMove()
    return legal
for ply, text in enumerate(sys.argv[2:], 1):
    move = parseAN(board, text)
    if move in castlings():
        print(ply, text, toSAN(board, move))
    board.applyMove(move)
print("legal", *(toAN(board, m, castleNotation=CASTLE_KR) for m in castlings()))
EOF
}

# Fischer random chess in pychess, as a user plays a start position of his
# choice: the Fischer Random variant (the New Game dialog's first variant
# button, pychess's default for it), Game > New Game > From Game Notation
# with the position of $frc_number typed there as a FEN, the engine black at
# level 20, 5 minutes. The human side (white, clicked on the board) opens
# with $frc_opening and castles as soon as it may, by moving its king
# onto its rook as pychess asks; its other moves are Stockfish's at 100 ms,
# told UCI_Chess960. The game lasts until both sides have castled and three
# moves more, 25 moves, or 10 minutes. From pychess's log: UCI_Chess960 set,
# the position sent as a FEN with its castling field, the human's castling
# passed on as the king taking its rook, and the engine's own castling in
# its bestmove; screenshots after each castling.
# pychess_960_castled TAG MOVES...: a screenshot once the game has more
# castlings than $castled of check_pychess_960, which it counts.
pychess_960_castled() {
    local tag=$1 now; shift
    now=$(pychess_castlings "$frc_fen" "$@" | grep -c -v '^legal')
    [ "$now" -gt "$castled" ] || return 0
    castled=$now
    sleep 1
    shot pychess-960 "$tag" "3-castled-$castled-ply-$#"
}

check_pychess_960() {
    local engine=$1 tag=$2 dir=$3 problems="" notes="" log pid main dialog
    pychess_setup "$engine" "$tag" "$dir" 20
    printf 'playNormalRadio = False\nplayVariant1Radio = True\n' >>"$dir/home/.config/pychess/config"
    if ! pychess_start pychess-960 "$tag" "$dir"; then
        verdict pychess-960 "$tag" "$problems" ""
        return
    fi
    keys "$main" F10
    xdotool key Down Right Down Down Return
    if ! wait_for 10 has_window '^Enter Game$'; then
        shot pychess-960 "$tag" 1-no-enter-game-dialog
        stop_group "$pid"
        verdict pychess-960 "$tag" "no Enter Game dialog; " ""
        return
    fi
    dialog=$(window '^Enter Game$')
    click "$dialog" 480 66
    xdotool type --delay 30 "$frc_fen"
    sleep 0.5
    shot pychess-960 "$tag" 1-enter-game
    keys "$dialog" alt+s
    log=$(pychess_log "$dir")
    wait_for 20 sh -c "grep -a -q 'DEBUG: ucinewgame' '$log'" || problems+="the engine got no ucinewgame; "
    pychess_move_history
    sleep 2
    shot pychess-960 "$tag" 2-start

    local moves=() m move count n=0 castled=0 after=0 line
    local end=$((SECONDS + 600))
    while [ -z "$problems" ] && [ $n -lt 25 ] && [ $SECONDS -lt $end ]; do
        in_file "$log" 'GameModel\.end:' && break
        line=$(pychess_castlings "$frc_fen" "${moves[@]}" | tail -1)
        read -r _ m _ <<<"$line"
        if [ -z "$m" ]; then
            [ $n -eq 0 ] && m=$frc_opening ||
                m=$(human_move "position fen $frc_fen${moves:+ moves ${moves[*]}}" 'setoption name UCI_Chess960 value true')
        fi
        [ -n "$m" ] || break
        [ ${#m} -eq 5 ] && m=${m:0:4}q
        board_click "${m:0:2}"
        board_click "${m:2:2}"
        moves+=("$m"); n=$((n + 1))
        pychess_960_castled "$tag" "${moves[@]}"
        if ! wait_for 180 pychess_answered "$log" "$n"; then
            problems+="no answer to move $n ($m): the click missed, or the engine hangs; "
            break
        fi
        read -r count move _ <<<"$(pychess_answers "$log")"
        [ "$count" -ge "$n" ] || break
        moves+=("$move")
        pychess_960_castled "$tag" "${moves[@]}"
        # The end three moves after the second castling.
        [ "$castled" -ge 2 ] && { after=$((after + 1)); [ $after -gt 3 ] && break; }
        sleep 0.3
    done
    sleep 2
    shot pychess-960 "$tag" 4-end
    stop_group "$pid"
    in_file "$log" 'Player died|ENGINE_DIED' && problems+="the engine died; "

    # The engine's conversation, and the castlings of the game as pychess's
    # rules read them: the human's on odd plies, the engine's on even ones.
    local conv castles human_castle engine_castle
    pychess_conversation "$log" >"$dir/conversation.txt"
    conv=$dir/conversation.txt
    castles=$(pychess_castlings "$frc_fen" "${moves[@]}" | grep -v '^legal')
    human_castle=$(awk '$1 % 2 == 1 { print $2; exit }' <<<"$castles")
    engine_castle=$(awk '$1 % 2 == 0 { print $2; exit }' <<<"$castles")
    grep -q ' setoption name UCI_Chess960 value true$' "$conv" || problems+="no setoption UCI_Chess960 true; "
    grep -q -F " position fen $frc_fen" "$conv" || problems+="the position was not sent as its FEN with castling field ${frc_fen#* * }; "
    if [ -z "$human_castle" ]; then
        problems+="the human side did not castle; "
    else
        grep -q -E " position fen .* moves( [a-h1-8qrbn]+)* $human_castle( |\$)" "$conv" ||
            problems+="the human's castling was not sent as $human_castle; "
    fi
    if [ -z "$engine_castle" ]; then
        problems+="the engine did not castle in $n moves; "
    else
        grep -q " bestmove $engine_castle\( \|\$\)" "$conv" || problems+="no bestmove $engine_castle; "
    fi
    notes+="$n human moves, $count engine answers; castlings (ply move): $(paste -s -d ',' - <<<"$castles" | sed 's/,/, /g'); "
    notes+="sent: $(grep -m1 ' setoption name UCI_Chess960 ' "$conv" | cut -d' ' -f2-), $(grep -m1 ' position fen ' "$conv" | cut -d' ' -f2- | cut -c1-80); "
    notes+="game: $(VARIANT=FISCHERRANDOMCHESS pychess_movetext "$dir" "$frc_fen" "${moves[@]}")"
    verdict pychess-960 "$tag" "$problems" "$notes"
}

# uci_option ENGINE NAME: what an engine declares of option NAME, "type ...";
# fails when it declares no such option.
uci_option() {
    { echo uci; sleep 1; echo quit; } | "$1" 2>/dev/null | sed -n "s/^option name $2 \(type .*\)/\1/p" | grep .
}

# uci_spin ENGINE NAME: the "MIN MAX" an engine declares for a spin option.
uci_spin() {
    { echo uci; sleep 1; echo quit; } | "$1" 2>/dev/null |
        sed -n -E "s/^option name $2 type spin .* min (-?[0-9]+) max (-?[0-9]+).*/\1 \2/p" | head -1
}

# The New Game dialog's level slider at 1, 5, 10, 15 and 20, PYCHESS_GAMES
# short games at each: the setoption lines pychess sends, which for an engine
# with UCI_LimitStrength and UCI_Elo are, up to level 18, UCI_LimitStrength
# true and UCI_Elo = min + level * (max - min) / 20 of its declared range,
# and Skill Level = level for an engine with that option; the go of its first
# move (pychess also cuts the clock it sends below level 20, and sends "go
# depth N" at levels 1 to 3); the time of each of the engine's moves; and
# the game in the standard notation with the opening pychess names, so that
# the openings of the levels can be read beside the screenshot after eight
# moves each.
pychess_levels=${PYCHESS_LEVELS:-1 5 10 15 20}
pychess_games=${PYCHESS_GAMES:-1}
start_fen='rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'

check_pychess_levels() {
    local engine=$1 tag=$2 dir=$3 level game range skill
    range=$(uci_spin "$engine" UCI_Elo)
    skill=$(uci_spin "$engine" 'Skill Level')
    for level in $pychess_levels; do
        for ((game = 1; game <= pychess_games; game++)); do
            pychess_level_game "$engine" "$tag" "$dir/level-$level-game-$game" "$level" "$game"
        done
    done
}

# pychess_level_game ENGINE TAG DIR LEVEL GAME: one game of
# check_pychess_levels, whose $range and $skill it reads.
pychess_level_game() {
    local engine=$1 tag=$2 sub=$3 level=$4 game=$5
    local problems="" notes="" log n count played lo hi elo sent first label="$tag level $level game $game"
    mkdir -p "$sub/home"
    pychess_setup "$engine" "$tag" "$sub" "$level"
    pychess_game pychess-levels "$tag-level-$level-game-$game" "$sub" 12 300
    sent=$(pychess_conversation "$log" | sed -n -E 's/^[0-9.]+ setoption name (.*) value (.*)$/\1 \2/p' |
        paste -s -d ',' - | sed 's/,/, /g')
    first=$(pychess_conversation "$log" | awk '$2 == "go" { $1 = ""; sub(/^ /, ""); print; exit }')
    notes+="; sent: ${sent:-nothing}; first: ${first:-no go}"
    if [ -n "$range" ] && [ "$level" -le 18 ]; then
        read -r lo hi <<<"$range"
        elo=$(( (lo * 20 + level * (hi - lo)) / 20 ))
        in_file "$log" 'DEBUG: setoption name UCI_LimitStrength value true$' ||
            problems+="no UCI_LimitStrength true; "
        in_file "$log" "DEBUG: setoption name UCI_Elo value $elo\$" || problems+="no UCI_Elo $elo; "
    else
        in_file "$log" 'DEBUG: setoption name UCI_LimitStrength value true' &&
            problems+="UCI_LimitStrength true at level $level; "
    fi
    [ -n "$skill" ] && { in_file "$log" "DEBUG: setoption name Skill Level value $level\$" ||
        problems+="no Skill Level $level; "; }
    [ "$count" -gt 0 ] || problems+="the engine did not move; "
    verdict pychess-levels "$label" "$problems" "$notes"
    [ "$count" -gt 0 ] || return
    pychess_move_times "pychess-levels $label" "$log" "$sub/move-times.txt" "$level"
    summary+=("GAME pychess-levels $label: $(pychess_movetext "$sub" "$start_fen" $played)")
    echo "   ${summary[-1]}"
}

# The time of each of the engine's moves in pychess: from "ponderhit", or from
# a go that is not a ponder search, to the bestmove that answers it, each in
# turn; the clock pychess told the engine (it is black) at the first and the
# last go, and the engine's time on pychess's own clock at the end. Below
# level 20 pychess tells the engine its clock times 0.01 * 10^(LEVEL / 10),
# so that its own clock is the last btime over that, less the time the
# engine took since (none is sent when pychess sends "go depth N").
# A move answered without any info line is marked "b": a book move.
# pychess_move_times LABEL LOG FILE [LEVEL [OTHER]], LEVEL 20 by default;
# OTHER is the task of an engine on the other side, left out; FILE gets
# "KIND SECONDS BTIME" a move.
pychess_move_times() {
    local label=$1 log=$2 file=$3 level=${4:-20} other=${5:-} line
    line=$(pychess_conversation "$log" "$other" | awk -v file="$file" -v level="$level" "$awk_times"'
        BEGIN { cut = level <= 19 ? 0.01 * 10 ^ (level / 10) : 1 }
        $2 == "go" && $3 == "ponder" { pondering = 1; searched = 0; next }
        $2 == "stop" { if (pondering) skip = 1; pondering = 0; next }
        $2 == "ponderhit" { kind = "ponderhit"; start = $1; pondering = 0; next }
        $2 == "go" {
            kind = "go"; start = $1; pondering = 0; told = ""; searched = 0
            for (i = 3; i < NF; i++) if ($i == "btime") {
                told = $(i + 1) / 1000; since = 0
                if (!clocked) first = told
                clocked = 1
            }
            next
        }
        $2 == "info" { searched = 1; next }
        $2 == "bestmove" {
            if (skip) { skip = 0; next }
            if (kind == "") next
            d = $1 - start; since += d
            if (kind == "ponderhit") hit[++nhit] = d; else go[++ngo] = d
            each = each sprintf(" %.2f%s", d, searched ? "" : "b")
            printf "%s %.3f %s\n", kind, d, told >file
            kind = ""
        }
        END {
            printf "black, %d ponderhit->bestmove %s; %d other go->bestmove %s; each move (s):%s; ",
                nhit, stats(hit, nhit), ngo, stats(go, ngo), each
            if (clocked) printf "told btime %.1f s at the first go, %.1f s at the last (a cut of %.3g); %.1f s left on pychess'"'"'s clock\n",
                first, told, cut, told / cut - since
            else print "no clock sent"
        }')
    echo "   $line"
    summary+=("TIMES $label: $line")
}

# pychess_movetext DIR FEN MOVES...: the game in the standard notation, by
# pychess's own modules, after the name of the last opening of pychess's ECO
# table that it passed through; VARIANT=FISCHERRANDOMCHESS in the
# environment reads the moves as Fischer random chess (castling as the king
# taking its rook).
pychess_movetext() {
    local dir=$1 fen=$2; shift 2
    HOME=$dir/home /usr/bin/python3 - "$fen" "$@" <<'EOF' 2>/dev/null
import os, sys
from pychess.Utils import const
from pychess.Utils.eco import get_eco
from pychess.Utils.lutils.LBoard import LBoard
from pychess.Utils.lutils.lmove import parseAN, toSAN
fen, moves = sys.argv[1], sys.argv[2:]
board = LBoard(getattr(const, os.environ.get("VARIANT", "NORMALCHESS")))
board.applyFen(fen)
black, number = fen.split()[1] == "b", int(fen.split()[5])
text, opening = [], None
for i, uci in enumerate(moves):
    move = parseAN(board, uci)
    if not black:
        text.append("%d.%s" % (number, toSAN(board, move)))
    elif i == 0:
        text.append("%d...%s" % (number, toSAN(board, move)))
    else:
        text.append(toSAN(board, move))
    board.applyMove(move)
    number += black
    black = not black
    opening = get_eco(board.hash) or opening
print((", ".join(x for x in opening[:3] if x) + ": " if opening else "") + " ".join(text))
EOF
}

# ---------------------------------------------------------------- gnome-chess

# gnome_chess_game ENGINE TAG DIR DIFFICULTY PROGRAM STEP [LINES]: a game
# against the engine at DIFFICULTY (easy, normal or hard), the engine's entry
# in engines.conf with LINES added; we play black, so the engine opens the
# game. A screenshot PROGRAM-TAG-STEP once it has; gnome-chess's log in $log;
# adds to $problems.
gnome_chess_game() {
    local engine=$1 tag=$2 dir=$3 difficulty=$4 program=$5 step=$6 lines=${7:-} pid
    log=$dir/gnome-chess.log
    mkdir -p "$dir/home/.config/gnome-chess" "$dir/home/.config/glib-2.0/settings"
    mkdir -p -m 700 "$dir/run"
    printf '[gui-check-%s]\nprotocol=uci\nbinary=%s\n%s' "$tag" "$engine" "${lines:+$lines
}" >"$dir/home/.config/gnome-chess/engines.conf"
    printf "[org/gnome/Chess]\nopponent='gui-check-%s'\nplay-as='black'\ndifficulty='%s'\n" "$tag" "$difficulty" \
        >"$dir/home/.config/glib-2.0/settings/keyfile"
    HOME=$dir/home XDG_RUNTIME_DIR=$dir/run GSETTINGS_BACKEND=keyfile \
        G_MESSAGES_DEBUG=all NO_AT_BRIDGE=1 GDK_DEBUG=no-portals \
        start_group "$log" dbus-run-session -- gnome-chess
    pid=$started
    if wait_for 40 in_file "$log" "Read from engine: 'bestmove"; then sleep 2
    else problems+="the engine played no move; "; fi
    shot "$program" "$tag" "$step"
    stop_group "$pid"
    in_file "$log" "Detected AI profile gui-check-$tag" || problems+="engines.conf entry not detected; "
}

check_gnome_chess() {
    local engine=$1 tag=$2 dir=$3 problems="" notes="" log
    gnome_chess_game "$engine" "$tag" "$dir" hard gnome-chess 1-engine-moved
    local chess
    chess=$(grep -a '(gnome-chess:' "$log")
    notes="$(grep -a -c "Read from engine: 'bestmove" "$log") engine moves; $(grep -a -c 'Read from engine' "$log") lines read"
    echo "$chess" | grep -q 'Unexpected arguments' &&
        problems+="$(echo "$chess" | grep -o 'Unexpected arguments.*' | sort -u | tr '\n' ';') "
    echo "$chess" | grep -v 'Unexpected arguments' | grep -q -E 'gnome-chess-(WARNING|CRITICAL)' &&
        problems+="warnings: $(echo "$chess" | grep -v 'Unexpected arguments' | grep -E 'gnome-chess-(WARNING|CRITICAL)' | sed 's/.*vala:[0-9]*: //' | sort -u | head -3 | tr '\n' ';') "
    verdict gnome-chess "$tag" "$problems" "$notes"
}

# The engines.conf lines for gnome-chess's three difficulties that README's
# "Strength levels" recommends (taken from README), one game at each: the
# setoption lines gnome-chess sends, and the engine's first move with its
# time and the depth and nodes of its last report.
check_gnome_chess_levels() {
    local engine=$1 tag=$2 dir=$3 difficulty gnome_chess_levels
    gnome_chess_levels=$(sed -n -E 's/^ *(option-(easy|normal|hard)-[0-9]+=.*[^ ]) *$/\1/p' "$repo/README.md")
    for difficulty in easy normal hard; do
        local problems="" notes="" log sub=$dir/$difficulty sent want n
        mkdir -p "$sub/home"
        gnome_chess_game "$engine" "$tag" "$sub" "$difficulty" gnome-chess-levels "$difficulty" "$gnome_chess_levels"
        sent=$(sed -n -E "s/.*Writing line to engine: '(setoption name .*)'$/\1/p" "$log" | paste -s -d ',' - | sed 's/,/, /g')
        want=$(echo "$gnome_chess_levels" | sed -n -E "s/^option-$difficulty-[0-9]+=(.*) ([^ ]+)$/setoption name \1 value \2/p")
        while IFS= read -r n; do
            [ -z "$n" ] || in_file "$log" "Writing line to engine: '$n'" || problems+="no \"$n\" sent; "
        done <<<"$want"
        # Each line of the log is stamped HH:MM:SS.mmm in its third field.
        notes="sent: ${sent:-nothing}; $(grep -a -E "Writing line to engine: 'go |Read from engine: '(info (.* )?depth |bestmove)" "$log" |
            tr -d "'" | awk '{ split($3, t, ":"); s = t[1] * 3600 + t[2] * 60 + t[3] }
                / Writing line to engine: go / { go = s; line = $0; sub(/.*engine: /, "", line); sub(/ +$/, "", line) }
                / Read from engine: info / {
                    for (i = 1; i < NF; i++) { if ($i == "depth") d = $(i + 1); if ($i == "nodes") k = $(i + 1) } }
                / Read from engine: bestmove / {
                    for (i = 1; i < NF; i++) if ($i == "bestmove") m = $(i + 1)
                    printf "%s: %s in %.3f s, its last report depth %s, %s nodes", line, m, s - go, d, k; exit }')"
        verdict gnome-chess-levels "$tag $difficulty" "$problems" "$notes"
    done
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
