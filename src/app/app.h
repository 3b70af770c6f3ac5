// Game shell: entry and frame loop, screens, chase camera, save files, scripted scenes.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== frame loop, screens, command line, test mode (loop.cpp, screens.cpp, scenes.cpp, *_draw.cpp)

// (end of section)


// ======================================================================== chase camera (camera.cpp)

extern Camera3D gCam;
extern float camYaw;    // heading; 0 looks along +z
extern float camPitch;  // look elevation, negative looks down
extern float camDist;   // current distance from the pivot
extern Vector3 gCamPos;
extern Vector3 gCamFwd, gCamRight, gCamUp; // unit view basis of this frame
extern Vector3 gListen; // listener position for positional sound
extern bool gAimHit;    // the centre ray hit something
extern Vector3 gAimPt;  // where it hit
extern int gAimHeli;    // helicopter under the crosshair, -1 none

void MouseLook(float dx, float dy); // mouse delta in pixels (while playing)
void UpdateCamera(float dt);        // once per frame, raw dt, after the world update

// (end of section)


// ======================================================================== save and mute files (save.cpp)

// (end of section)


