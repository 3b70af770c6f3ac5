// The chase camera: behind and right of the hero, pulled back by speed and load.
#include "app/app.h"
#include "hero/hero.h"

Camera3D gCam = {{0, 4, -13}, {0, 4, 0}, {0, 1, 0}, 62.0f};
float camYaw = 0.6f;
float camPitch = -0.22f;
float camDist = 13.0f;
Vector3 gCamPos = {0, 4, -13};
Vector3 gCamFwd = {0, 0, 1}, gCamRight = {-1, 0, 0}, gCamUp = {0, 1, 0};
Vector3 gListen = {0, 0, 0};
bool gAimHit = false;
Vector3 gAimPt = {0, 0, 0};
int gAimHeli = -1;
