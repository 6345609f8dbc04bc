#!/usr/bin/env bash
# The SCORM package in headless Chromium under a stand-in learning system: scorm-again's SCORM
# 1.2 API in a parent page (scripts/web-checks/scorm-host.html) holding the package's page in a
# frame. Played by keyboard: an unsafe loadout (one hand, carrying on after the warning)
# leaves the lesson incomplete with score 0, is committed once, and the quit prompt's Quit
# finishes the session once; the next session resumes from suspend_data, and a safe loadout
# passes it with the pass rate over both sessions (50); the page going away finishes that one;
# a third session keeps passed. Without an API the page plays as before.
# Usage: web-scorm-test.sh WWW_FOLDER SOURCE_DIR
set -euo pipefail
www=$1 src=$2
host=$(mktemp -d)
log=$(mktemp)
server=
trap '[ -n "$server" ] && kill "$server" 2> /dev/null; rm -rf "$host" "$log"' EXIT
again="$src/scripts/web-checks/node_modules/scorm-again/dist/scorm12.js"
[ -f "$again" ] || { echo "scorm test: no scorm-again (scripts/setup.sh --test installs it)"; exit 1; }
python3 "$src/scripts/scorm_package.py" "$www" "$host/package.zip" > /dev/null
python3 "$src/scripts/scorm_package.py" --check "$host/package.zip"
mkdir -p "$host/sco" "$host/lib"
python3 -m zipfile -e "$host/package.zip" "$host/sco"
cp "$again" "$host/lib/scorm12.js"
cp "$src/scripts/web-checks/scorm-host.html" "$host/index.html"
. "$src/scripts/web-serve-start.sh"
web_serve_start "$host" "$log" "scorm test"
cdp=(node --experimental-websocket --no-warnings "$src/scripts/web-cdp.js")
args='args=--seed%207%20--trace%20-'
start='"name":"StartScreen","type":"screen","shown":true'
shown() { echo "\"name\":\"$1\",\"type\":\"$2\",\"shown\":true"; }
# From the start screen to grinding on the keyboard; "unsafe" turns the grip to one hand.
to_grinding() {
  local grip=()
  [ "$1" = unsafe ] && grip=(key ArrowRight wait-line 'ItemName","text":"One hand' sleep 300)
  steps+=(wait-line "$start" sleep 500 click 273 349 wait-line '"category":"PlayButtonPressed"'
    wait-line 'LoadoutButtonHint/Text' sleep 300 key Enter
    wait-line "$(shown IntroPopup dialog)" sleep 800 key Tab wait-line '"widget":"OkButton"' key Enter
    wait-line 'Please select an apron' sleep 500 key Enter
    wait-line 'Please select protection for your hands' sleep 500 key Enter
    wait-line 'Please select protection for your face' sleep 500 key Enter
    wait-line 'Please select a disc to grind with' sleep 500 key Enter
    wait-line 'Please select the object to grind' sleep 500 key Enter
    wait-line 'Set the grinder speed' sleep 500 key Enter
    wait-line 'Please select how you want to hold the grinder' sleep 500 "${grip[@]}" key Enter
    wait-line "$(shown ModelView screen)" wait-line "ModelView/Controls/ConfirmButton/Label" sleep 500 key Tab wait-line '"widget":"ConfirmButton"'
    key Enter
    wait-line "$(shown SimulationHUD screen)" sleep 1000 key Space down)
}
state() { echo "(function(s){ return $1; })(hostState($2))"; }
timespan='/^[0-9]{4}:[0-9]{2}:[0-9]{2}[.][0-9]{2}$/.test(s.written["cmi.core.session_time"])'

echo "scorm test: session 1, an unsafe loadout, then Quit"
steps=(size 1280x720 wait-line 'scorm: session started')
to_grinding unsafe
steps+=(wait-line "$(shown WarningPopup dialog)" key Space up sleep 800 key Tab
  wait-line '"widget":"ChangeGearButton"' key Tab wait-line '"widget":"ContinueButton"' key Enter sleep 500 key Space down
  wait-line 'scorm: attempt 1 judged not safe' key Space up
  wait-line 'scorm-host: LMSCommit 1'
  expect "$(state 's.lessonStatus === "incomplete" && s.scoreRaw === "0" && s.scoreMin === "0" && s.scoreMax === "100"' 1)"
  expect "$(state 's.suspendData === "{\"v\":1,\"judged\":1,\"safe\":0}" && s.suspendData.length <= 4096' 1)"
  expect "$(state "$timespan" 1)"
  wait-line "$(shown AccidentScreen screen)" sleep 1000 key Escape
  wait-line "$(shown QuitPrompt dialog)" sleep 300 key Tab wait-line '"widget":"QuitButton"'
  key Enter wait-line 'scorm: finished (the game ended)'
  expect "$(state 's.calls.LMSInitialize === 1 && s.calls.LMSCommit === 1 && s.calls.LMSFinish === 1 && s.errors === 0 && s.written["cmi.core.exit"] === "suspend"' 1)"
  expect "$(state "$timespan" 1)")
echo "scorm test: session 2 resumes, a safe loadout passes; session 3 keeps it"
steps+=(forget eval 'relaunch()' wait-line 'scorm: resumed: 0 of 1 judged attempts safe'
  wait-line 'scorm: session started' expect "$(state 's.lessonStatus === "incomplete"' 2)")
to_grinding safe
steps+=(wait-line 'scorm: attempt 1 judged safe' key Space up wait-line 'scorm-host: LMSCommit 1'
  expect "$(state 's.lessonStatus === "passed" && s.scoreRaw === "50"' 2)"
  expect "$(state 's.suspendData === "{\"v\":1,\"judged\":2,\"safe\":1}" && s.calls.LMSCommit === 1' 2)"
  forget eval 'relaunch()' wait-line 'scorm: session started (passed before)'
  expect "$(state 's.calls.LMSFinish === 1 && s.errors === 0 && s.written["cmi.core.exit"] === "suspend"' 2)"
  expect "$(state "$timespan" 2)"
  expect "$(state 's.lessonStatus === "passed" && !("cmi.core.lesson_status" in s.written) && s.scoreRaw === "50"' 3)")
GS_CDP_SECONDS=280 "${cdp[@]}" "${url}?${args}" "${steps[@]}" > "$host/session.log" || { grep -v "\"kind\":\"ad\"" "$host/session.log" | tail -n 40; exit 1; }
grep -E "^(expect|console: (scorm|grinder-safety: scorm))" "$host/session.log"

echo "scorm test: no API, the page plays as before"
"${cdp[@]}" "${url}?api=none&${args}" size 1280x720 wait-line 'scorm: no learning system' \
  wait-line "$start" sleep 500 click 273 349 wait-line '"category":"PlayButtonPressed"' \
  | grep -E 'scorm|PlayButtonPressed'
echo "scorm test: passed"
