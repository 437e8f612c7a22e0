#!/usr/bin/env bash
# Installs what is missing, builds Kestrova and starts it on the X display that DISPLAY names. Arguments go
# to the program ("/min" starts it hidden in the notification area).
#
# On a machine with no camera and no microphone, Kestrova's virtual camera and microphone stand in for them
# (KESTROVA_VIRTUAL_DEVICES=0 declines them), and a first start lists both. With no display, the program runs
# on a virtual desktop of its own (Xvfb with the openbox window manager and the tint2 panel); a screenshot of
# it is written a few seconds after the start, and the program runs until interrupted (Ctrl+C), which closes
# it as its close button would.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target kestrova
program=$PWD/build/app/kestrova
config=${KESTROVA_CONFIG_DIR:-${XDG_CONFIG_HOME:-$HOME/.config}/kestrova}

has_camera() {
  compgen -G '/dev/video*' >/dev/null
}

# The capture devices Kestrova lists: ALSA's own names, not the hardware-level ones, "null" aside.
has_microphone() {
  arecord -L 2>/dev/null | grep -v '^[[:space:]]' | grep -v '^null$' | grep -Eq '^(sysdefault:|[^:]+$)'
}

# A little-endian 32-bit number.
int32() {
  printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x00\\x00"
}

# "DevList.db" with the virtual microphone (the virtual camera joins it as an attached USB camera), and
# "Settings.ini" keeping the list from one run to the next: written only when neither file is there yet.
seed_virtual_devices() {
  if [ -e "$config/Settings.ini" ] || [ -e "$config/DevList.db" ]; then return 0; fi
  mkdir -p "$config"
  local key="0 Kestrova Virtual Microphone" record=54804 actions_at=1292 i
  {
    printf 'LDVK'; int32 1
    int32 2  # a microphone
    for ((i = 0; i < ${#key}; i++)); do printf '%s\x00' "${key:i:1}"; done
    head -c $((actions_at - 4 - 2 * ${#key})) /dev/zero
    for i in 1 1 0 1 1 1 0 0 0; do int32 "$i"; done  # the default alarm actions
    head -c $((record - actions_at - 36)) /dev/zero
  } >"$config/DevList.db"
  printf '[SETTINGS]\nSAVE_DEV_LIST_ON_EXIT=1\n' >"$config/Settings.ini"
}

if [ "${KESTROVA_VIRTUAL_DEVICES:-}" = "" ] && ! has_camera && ! has_microphone; then
  echo "run: no camera or microphone here; Kestrova uses its virtual camera and microphone"
  export KESTROVA_VIRTUAL_DEVICES=1
  seed_virtual_devices
fi

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$program" "$@"
fi

echo "run: no X display (DISPLAY is ${DISPLAY:-not set}); starting a virtual one"
number=90
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do number=$((number + 1)); done
export DISPLAY=":$number"
# Each in a session of its own, so that Ctrl+C reaches only this script, which ends the program first (it
# saves as it closes, on its display) and its display after it.
setsid Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
kestrova=
desktop=()
panel_home=$(mktemp -d)
stop() {
  trap - EXIT
  trap 'kill -TERM "$kestrova" 2>/dev/null' INT TERM  # a second Ctrl+C ends the program at once
  if [ -n "$kestrova" ]; then
    kill -TERM "$kestrova" 2>/dev/null || true
    wait "$kestrova" 2>/dev/null || true
  fi
  for pid in "${desktop[@]}" "$xvfb"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$panel_home"
}
trap stop INT TERM EXIT
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
# A window manager and a panel, as on a user's desktop: the main window gets a taskbar entry, the icon a tray.
# openbox runs its --startup command once it has started; a window mapped before that may stay unmanaged.
setsid openbox --startup "touch $panel_home/manager-ready" >/dev/null 2>&1 &
desktop+=($!)
for _ in $(seq 100); do
  [ -e "$panel_home/manager-ready" ] && break
  sleep 0.1
done
HOME=$panel_home setsid tint2 >/dev/null 2>&1 &
desktop+=($!)
echo "run: Kestrova runs on the virtual display $DISPLAY; Ctrl+C ends it"
setsid "$program" "$@" &
kestrova=$!
sleep 4
shot=$PWD/build/kestrova-screen.png
if import -window root "$shot" 2>/dev/null; then
  echo "run: screenshot of the virtual display: $shot"
else
  echo "run: no screenshot could be taken"
fi
wait "$kestrova" || true
kestrova=
