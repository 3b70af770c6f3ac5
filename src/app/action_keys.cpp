// The hero's actions read from the keyboard and mouse through the player's bindings (gBind):
// the shell's side of the bindings, since only it reads the devices.
#include "app/menus.h"
#include "hero/hero.h"

namespace {
bool BindDown(Binding b) {
  if (b.device == BIND_KEY) return KeyDown((Key)b.code);
  if (b.device == BIND_MOUSE) return MouseDown((MouseButton)b.code);
  return false;
}
bool BindPressed(Binding b) {
  if (b.device == BIND_KEY) return KeyPressed((Key)b.code);
  if (b.device == BIND_MOUSE) return MousePressed((MouseButton)b.code);
  return false;
}
bool BindReleased(Binding b) {
  if (b.device == BIND_KEY) return KeyReleased((Key)b.code);
  if (b.device == BIND_MOUSE) return MouseReleased((MouseButton)b.code);
  return false;
}
bool ValidAction(int a) { return a >= 0 && a < ACTION_COUNT; }
}  // namespace

bool ActionDown(int action) {
  if (!ValidAction(action)) return false;
  return BindDown(gBind[action][0]) || BindDown(gBind[action][1]);
}

bool ActionPressed(int action) {
  if (!ValidAction(action)) return false;
  return BindPressed(gBind[action][0]) || BindPressed(gBind[action][1]);
}

bool ActionReleased(int action) {
  if (!ValidAction(action)) return false;
  return (BindReleased(gBind[action][0]) || BindReleased(gBind[action][1])) && !ActionDown(action);
}

bool gSprintToggle = false;

void ReadControls(Input &in) {
  static bool sprintLatched = false, moving = false;
  in = Input{};
  in.moveX = (ActionDown(ACTION_RIGHT) ? 1.0f : 0.0f) - (ActionDown(ACTION_LEFT) ? 1.0f : 0.0f);
  in.moveZ = (ActionDown(ACTION_FORWARD) ? 1.0f : 0.0f) - (ActionDown(ACTION_BACK) ? 1.0f : 0.0f);
  if (gSprintToggle) {
    bool moveHeld = ActionDown(ACTION_FORWARD) || ActionDown(ACTION_BACK) || ActionDown(ACTION_LEFT) || ActionDown(ACTION_RIGHT);
    if (ActionPressed(ACTION_SPRINT)) sprintLatched = !sprintLatched;
    else if (moving && !moveHeld) sprintLatched = false;  // stopping ends the sprint
    moving = moveHeld;
    in.sprint = sprintLatched;
  } else {
    sprintLatched = moving = false;
    in.sprint = ActionDown(ACTION_SPRINT);
  }
  in.jumpHeld = ActionDown(ACTION_JUMP);
  in.jumpPressed = ActionPressed(ACTION_JUMP);
  in.jumpReleased = ActionReleased(ACTION_JUMP);
  in.punch = ActionPressed(ACTION_PUNCH);
  in.clap = ActionPressed(ACTION_CLAP);
  in.grab = ActionPressed(ACTION_GRAB);
  in.rip = ActionPressed(ACTION_RIP);
  in.rage = ActionPressed(ACTION_RAGE);
  // One beam request whether one or both beam bindings are held.
  in.beam = ActionDown(ACTION_BEAM);
  // P is not part of the snapshot: the screen keys flip the colour scheme once per press.
}
