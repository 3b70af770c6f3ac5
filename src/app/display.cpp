// The window and the render targets as the player's display settings ask.
#include "app/app.h"

void ApplyDisplaySettings() {}
