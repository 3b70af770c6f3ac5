// A virtual game controller for tests: SDL's virtual joystick API, no hardware needed.
#pragma once
#include <SDL.h>

#include <utility>
#include <vector>

namespace testpad {

struct Rumbles { std::vector<std::pair<int, int>> calls; };

inline int RecordRumble(void *user, Uint16 low, Uint16 high) {
  static_cast<Rumbles *>(user)->calls.push_back({low, high});
  return 0;
}

// A virtual controller with every standard button and axis.
struct VirtualPad {
  SDL_Joystick *joy = nullptr;
  Rumbles rumbles;
  explicit VirtualPad(bool rumble = true) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    d.userdata = &rumbles;
    if (rumble) d.Rumble = RecordRumble;
    joy = SDL_JoystickOpen(SDL_JoystickAttachVirtualEx(&d));
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);  // triggers at rest
    Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);  // our own handle to set its state
  }
  ~VirtualPad() { Unplug(); }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, float v) {
    // The controller layer reads a trigger's whole raw range as 0..1.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
      SDL_JoystickSetVirtualAxis(joy, a, (Sint16)(v * 65535 - 32768));
    else
      SDL_JoystickSetVirtualAxis(joy, a, (Sint16)(v < 0 ? v * 32768 : v * 32767));
  }
  void Unplug() {
    if (!joy) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    SDL_JoystickClose(joy);
    joy = nullptr;
    // Device indices shift as joysticks come and go; find this one by its instance.
    for (int i = 0; i < SDL_NumJoysticks(); i++)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) { SDL_JoystickDetachVirtual(i); break; }
  }
};

}  // namespace testpad
