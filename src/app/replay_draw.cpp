// The tag a replay shows on top of the frame: what is playing and how fast, in the bottom right
// corner, clear of the HUD (DAMAGES and the heat dots above, the hints centred below).
#include "app/app.h"
#include "render/render.h"

void DrawReplayTag() {
  const Color ink{20, 10, 30, 255};
  char buf[48];
  TextO(ReplayTagText(buf, sizeof buf), 1880, 1000, 54, Color{255, 60, 60, 255}, 4, ink, 1.0f);
  TextO("SPACE  PAUSE      F  FASTER      ESC  LEAVE", 1880, 1050, 26, Color{255, 255, 255, 255}, 2, ink, 1.0f);
}
