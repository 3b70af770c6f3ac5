#!/bin/bash
# Scripted runs play with the default settings: a settings file that changes everything, in the
# working directory or in the --data folder, changes neither a soak's log nor a screenshot, is
# never rewritten, and no per-user folder is created.
# Usage: settings_ignored.sh GAME_BINARY SOURCE_DIR
set -u
BIN=$(realpath "$1")
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; cd "$dir"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy GROMBY_HEADLESS=1
export HOME="$dir/home" XDG_DATA_HOME="$dir/home/.local/share"
mkdir -p "$HOME"
fail=0
bad() { echo "$*"; fail=1; }

cat > settings.txt <<'EOF'
mouse_sensitivity = 4
invert_mouse_y = on
pad_sensitivity = 0.1
invert_pad_y = on
vibration = off
vibration_strength = 0
sprint_toggle = on
master_volume = 0.1
music_volume = 0
effects_volume = 0.2
display_mode = borderless
monitor = 1
vsync = off
render_scale = 50
window_x = 10
window_y = 10
window_width = 640
window_height = 360
screen_shake = 0
cap_flashes = on
speed_effects = 0
comic = off
key_forward = UP
key_back = DOWN
key_left = LEFT
key_right = RIGHT
key_sprint = LEFT CTRL
key_jump = MOUSE 3
key_punch = MOUSE 2
key_clap = MOUSE 1
key_grab = G
key_rip = V
key_rage = Z
key_beam = SPACE
key_map = F1
key_mute = F2
key_pink = F3
key_help = F4
key_comic = F5
EOF

# run NAME WHERE ARGS...: a run in a fresh folder; WHERE is none, cwd or data.
run() {
  local name=$1 where=$2; shift 2
  mkdir "$name" && (
    cd "$name" || exit 1
    local extra=()
    case $where in
      cwd) cp ../settings.txt gromby_settings.txt ;;
      data) mkdir data && cp ../settings.txt data/gromby_settings.txt && extra=(--data data) ;;
    esac
    timeout 600 "$BIN" "${extra[@]}" "$@" >/dev/null 2>&1
  ) || bad "$name: exit status $?"
}

for scene in x boss mis0; do
  for where in none cwd data; do run "soak_${scene}_$where" "$where" --soak "$scene" 5; done
  for where in cwd data; do
    a=soak_${scene}_none/bot_log.txt b=soak_${scene}_$where/bot_log.txt
    [ -s "$a" ] || { bad "$scene: no log"; continue; }
    cmp -s <(sed -E 's/ fps=-?[0-9]+//' "$a") <(sed -E 's/ fps=-?[0-9]+//' "$b") ||
      bad "$scene: the log changes with a settings file in $where"
  done
done

# A screenshot (pixels need GL: no headless run here).
unset GROMBY_HEADLESS
for where in none cwd data; do run "shot_$where" "$where" --shot title p 1; done
for where in cwd data; do
  [ -s shot_none/p_1.png ] || { bad "no screenshot"; break; }
  cmp -s shot_none/p_1.png "shot_$where/p_1.png" || bad "the title shot changes with a settings file in $where"
done

for f in soak_*_cwd/gromby_settings.txt shot_cwd/gromby_settings.txt soak_*_data/data/gromby_settings.txt \
  shot_data/data/gromby_settings.txt; do
  cmp -s settings.txt "$f" || bad "$f was rewritten"
done
[ -e "$XDG_DATA_HOME/gromby" ] && bad "a scripted run created the per-user folder"
exit $fail
