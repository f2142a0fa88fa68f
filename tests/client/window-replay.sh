#!/usr/bin/env bash
# A windowed session, played through the window's own pointer and keys (xdotool
# under a virtual display) and recorded, then replayed headless from a copy of
# the saves it started from: both give the same trace, byte for byte.
#
#   xvfb-run -a tests/client/window-replay.sh build/bin/barnloop
set -euo pipefail
barnloop=$1
work=$(mktemp -d)
trap 'kill "${game:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "window-replay: $*" >&2; exit 1; }

# The session starts from saves of a game already under way, so that the
# window's run loads records (and earns offline income by the clock).
"$barnloop" --headless --level 1 --seconds 20 --input "$(dirname "$0")/../../levels/demo-input.json" \
  --data-dir "$work/window" >/dev/null
cp -a "$work/window" "$work/replay"

"$barnloop" --level 1 --seconds 10 --mute --data-dir "$work/window" --trace "$work/window.trace" \
  --record "$work/session.json" >"$work/window.out" 2>"$work/window.err" &
game=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^barnloop$' | head -1)
[[ -n $window ]] || fail "no window"
xdotool windowfocus --sync "$window" || true
sleep 1
# The stick: pressed low in the window and dragged up, held, moved aside, let go.
xdotool mousemove --window "$window" 640 600 mousedown 1
for y in 580 560 540 520 500; do xdotool mousemove --window "$window" 640 "$y"; sleep 0.05; done
sleep 1
xdotool mousemove --window "$window" 700 520
sleep 0.5
xdotool mouseup 1
# A click high in the window (a touch, no stick), then the keys.
xdotool mousemove --window "$window" 300 150 click 1
xdotool keydown d
sleep 0.8
xdotool keyup d
wait "$game" || fail "the windowed run failed: $(cat "$work/window.err")"
game=

grep -q '"host":"window"' "$work/session.json" || fail "the recording does not say it was a window's"
grep -q '"steps":\[' "$work/session.json" || fail "the recording holds no steps"
for action in press drag release joystick; do
  grep -q "\"$action\"" "$work/session.json" || fail "the recording holds no \"$action\" event"
done

"$barnloop" --headless --input "$work/session.json" --data-dir "$work/replay" --trace "$work/replay.trace" \
  >"$work/replay.out" 2>"$work/replay.err" || fail "the replay failed: $(cat "$work/replay.err")"
if grep -q "not the one\|another clock" "$work/replay.err"; then fail "$(cat "$work/replay.err")"; fi
[[ -s $work/window.trace ]] || fail "the window wrote no trace"
cmp "$work/window.trace" "$work/replay.trace" || {
  diff "$work/window.trace" "$work/replay.trace" | head -20 >&2
  fail "the replay's trace differs from the window's"
}
echo "window-replay: $(grep -c . "$work/window.trace") trace lines the same, $(grep -c '"frame"' "$work/session.json") events"
