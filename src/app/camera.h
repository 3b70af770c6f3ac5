// The chase camera the simulation aims and listens with.
#pragma once
#include "platform/platform.h"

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

void TurnCamera(float dx, float dy); // the turn of dx, dy mouse pixels at the default sensitivity
void UpdateCamera(float dt);        // once per frame, raw dt, after the world update
void ResetCamera();                 // a new game: behind the hero, looking slightly down
