#!/usr/bin/env bash
# What a player meets in the page, in headless Chromium over the DevTools protocol: a whole
# attempt with the mouse at 1280x720 and with touch on a phone held sideways (844x390), each to
# its outcome and into the training record across a reload; a whole attempt by keys alone; a
# phone held upright asks to be turned and the game waits until it is; the sound waits for the
# first click and the splash says so; the browser's back button is the game's back key; Quit
# ends the run in a way a browser allows and the record keeps it; the browser's languages pick
# the game's (the first it offers), and a stored choice stays; the partner link opens inside
# the click.
# Usage: web-player-test.sh WWW_FOLDER SOURCE_DIR [CASE...]   (no case: all of them)
set -euo pipefail
www=$1 src=$2
shift 2
log=$(mktemp)
server=
trap 'kill "$server" 2> /dev/null; rm -f "$log"' EXIT
. "$src/scripts/web-serve-start.sh"
web_serve_start "$www" "$log" "player test"

# The console without the lines each frame brings; a failing step's reason stays.
cdp() {
  GS_CDP_SECONDS=200 node --experimental-websocket --no-warnings "$src/scripts/web-cdp.js" "$@" |
    grep -v -e '"kind":"ad"' -e '"kind":"label"' -e '"kind":"audio"' -e '"kind":"camera"' \
      -e '"text":"NONE"' -e '"text":"Type: \[NONE\]"'
}
page() { echo "${url}?args=--seed%207%20--trace%20-$1"; }
start='"name":"StartScreen","type":"screen","shown":true'
outcome='"name":"AccidentScreen","type":"screen","shown":true'
prompt='"name":"QuitPrompt","type":"dialog","shown":true'
shown() { echo "getComputedStyle(document.getElementById('$1')).display!=='none'"; }
hidden() { echo "getComputedStyle(document.getElementById('$1')).display==='none'"; }
record() { echo "FS.analyzePath('/data/attempts.jsonl').exists && FS.readFile('/data/attempts.jsonl',{encoding:'utf8'}).includes('$1')"; }
L=Canvas/LoadoutScreen/Column/Inner

# Each step waits for what the game shows before the next, so a slow machine is only slower.
intro='"name":"IntroPopup","type":"dialog","shown":true'
loadout='"name":"LoadoutScreen","type":"screen","shown":true'
flown='"name":"SelectedItemPopup","type":"overlay","shown":false'
model='"name":"ModelView","type":"screen","shown":true'
grinding='"name":"SimulationHUD","type":"screen","shown":true'

# Play, the 3D button, the intro, Done on seven categories (the safe gear and grip), Confirm,
# grinding held for five seconds: a success. $1 is click-at or touch-at, $2 how to hold.
attempt() {
  local tap=$1 hold=$2 done="forget $1 $L/DoneButton wait-line $flown sleep 300"
  echo sleep 300 "$tap" Canvas/StartScreen/TitleCard/PlayButton wait-line '"kind":"camera","view":"loadout"' \
    sleep 500 "$tap" Workshop/LoadoutButton wait-line "$intro" sleep 400 \
    "$tap" DialogCanvas/IntroPopup/Frame/OkButton wait-line "$loadout" sleep 500 \
    $done $done $done $done $done "$tap" $L/DoneButton sleep 800 \
    forget "$tap" $L/DoneButton wait-line "$model" sleep 800 \
    "$tap" Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton wait-line "$grinding" \
    sleep 300 hold "$hold" 5000
}

case_mouse() {
  echo "player test: a whole attempt with the mouse at 1280x720, kept across a reload"
  # shellcheck disable=SC2046
  cdp "$(page '')" size 1280x720 wait-line "$start" $(attempt click-at "mouse 640 380") \
    wait-line "$outcome" sleep 500 \
    click-at Canvas/AccidentScreen/Card/MenuButton wait-line "$start" sleep 500 \
    reload wait-line "$start" check "$(record '"outcome":"success"')"
}

case_touch() {
  echo "player test: a whole attempt with touch on a phone held sideways (844x390)"
  # shellcheck disable=SC2046
  cdp "$(page '%20--phone')" size 844x390 mobile wait-line "$start" \
    $(attempt touch-at "touch 420 200") wait-line "$outcome" sleep 500 \
    touch-at Canvas/AccidentScreen/Card/MenuButton wait-line "$start" sleep 500 \
    reload wait-line "$start" check "$(record '"outcome":"success"')"
}

case_keys() {
  echo "player test: a whole attempt by keys alone, every screen"
  local enter="forget key Enter wait-line $flown sleep 300"
  # shellcheck disable=SC2086
  cdp "$(page '')" size 1280x720 wait-line "$start" sleep 300 \
    key Tab key Enter wait-line '"kind":"camera","view":"loadout"' sleep 500 \
    key Enter wait-line "$intro" sleep 400 key Tab key Enter wait-line "$loadout" sleep 500 \
    key ArrowRight sleep 700 key ArrowLeft sleep 700 $enter $enter $enter $enter $enter \
    key ArrowUp key ArrowDown key Enter sleep 800 forget key Enter wait-line "$model" sleep 800 \
    key Tab key Enter wait-line "$grinding" sleep 300 hold-key Space 5000 wait-line "$outcome" \
    sleep 500 key Escape wait-line "$prompt" sleep 400 \
    key Tab key Enter wait-line 'grinder-safety: over 0' check "$(shown gs-over)"
}

case_upright() {
  echo "player test: a phone held upright waits behind the prompt; turned, it plays on"
  cdp "$(page '%20--phone')" size 390x844 mobile wait-line 'running in the browser' sleep 6000 \
    check "$(shown gs-turn)" \
    check "document.querySelector('#gs-turn p').textContent==='Turn your phone sideways to play.'" \
    no-line "$start" size 844x390 mobile wait-line "$start" check "$(hidden gs-turn)" \
    sleep 300 touch-at Canvas/StartScreen/TitleCard/PlayButton wait-line '"category":"PlayButtonPressed"' \
    size 390x844 mobile sleep 300 check "$(shown gs-turn)"
}

case_sound() {
  echo "player test: the sound waits for the first click, and the splash says so until then"
  cdp "$(page '')" size 1280x720 wait-line 'running in the browser' sleep 500 \
    check "Module.SDL2.audioContext.state==='suspended'" check "$(shown gs-sound)" \
    check "document.getElementById('gs-sound').textContent==='Click or tap to turn the sound on.'" \
    click 640 300 wait-true "Module.SDL2.audioContext.state==='running'" check "$(hidden gs-sound)"
}

case_back() {
  echo "player test: the browser's back button is the game's back key, each time"
  cdp "$(page '%20--phone')" size 844x390 mobile wait-line "$start" sleep 300 \
    touch-at Canvas/StartScreen/TitleCard/PlayButton wait-line '"category":"PlayButtonPressed"' sleep 800 \
    back wait-line "$prompt" check "location.search.includes('args')" sleep 400 \
    touch-at DialogCanvas/QuitPrompt/Frame/StayButton wait-line '"name":"QuitPrompt","type":"dialog","shown":false' \
    forget sleep 400 back wait-line "$prompt" check "location.search.includes('args')"
}

case_quit() {
  echo "player test: Quit ends the run, the page says the tab can be closed, the record keeps it"
  cdp "$(page '')" size 1280x720 wait-line "$start" sleep 300 \
    click-at Canvas/StartScreen/TitleCard/PlayButton sleep 1700 click-at Workshop/LoadoutButton \
    sleep 600 click-at DialogCanvas/IntroPopup/Frame/OkButton sleep 800 \
    key Escape wait-line "$prompt" sleep 400 click-at DialogCanvas/QuitPrompt/Frame/QuitButton \
    wait-line 'grinder-safety: over 0' check "$(shown gs-over)" \
    check "document.querySelector('#gs-over p').textContent==='You can close this tab.'" \
    sleep 500 reload wait-line "$start" check "$(record '"ended":"quit"')" check "$(hidden gs-over)"
}

case_locale() {
  echo "player test: the browser's first language the game offers is chosen, a stored one stays"
  cdp "$(page '')" size 1280x720 \
    before-load "Object.defineProperty(navigator,'languages',{get:()=>['nl-NL','fr-CA','de-DE'],configurable:true})" \
    wait-line '"key":"Language","value":"French"' sleep 300 check "$(shown gs-sound)" \
    check "document.getElementById('gs-sound').textContent==='Cliquez ou touchez l’écran pour activer le son.'" \
    wait-line "$start" check "document.documentElement.lang==='fr'"
  cdp "$(page '')" size 1280x720 \
    before-load "Object.defineProperty(navigator,'languages',{get:()=>['de-DE'],configurable:true})" \
    wait-line '"key":"Language","value":"German"' reload \
    before-load "Object.defineProperty(navigator,'languages',{get:()=>['it-IT'],configurable:true})" \
    wait-line "$start" no-line '"value":"Italian"' check "document.documentElement.lang==='de'"
}

case_partner() {
  echo "player test: the partner link opens a tab inside the click"
  cdp "$(page '%20--set%20partner.url=https://partner.example/from-the-game')" size 1280x720 \
    wait-line "$start" sleep 300 click-at Canvas/StartScreen/PartnerLink \
    wait-line 'grinder-safety: tab opened during mouse' tab-opened partner.example/from-the-game
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(mouse touch keys upright sound back quit locale partner)
for c in "${cases[@]}"; do "case_$c"; done
echo "player test: passed"
