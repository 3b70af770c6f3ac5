// The tag a replay shows on top of the frame: what is playing and how fast.
#include "app/app.h"
#include "render/render.h"
#include <cstdio>

void DrawReplayTag() {
  const Color ink{20, 10, 30, 255};
  char buf[48];
  int speed = ReplaySpeed();
  if (ReplayDone()) std::snprintf(buf, sizeof buf, "REPLAY  -  END");
  else if (speed == 0) std::snprintf(buf, sizeof buf, "REPLAY  -  PAUSED");
  else if (speed > 1) std::snprintf(buf, sizeof buf, "REPLAY  x%d", speed);
  else std::snprintf(buf, sizeof buf, "REPLAY");
  TextO(buf, 1880, 60, 54, Color{255, 60, 60, 255}, 4, ink, 1.0f);
  TextO("SPACE  PAUSE      F  FASTER      ESC  LEAVE", 1880, 110, 26, Color{255, 255, 255, 255}, 2, ink, 1.0f);
}
