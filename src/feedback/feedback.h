// Feedback: particles and flares, comic words, banners, damages feed, HUD.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== particles, flares, words, banners, feed (fx.cpp, words.cpp, fx_draw.cpp, words_draw.cpp)
#include <string>
#include <vector>

// --- fx.cpp: particles, spawners, flares, the effects update
struct Particle {
  Vector3 pos;
  Vector3 vel;     // units per second
  float life;      // seconds left; <= 0 is a free slot
  float maxLife;   // life at spawn (fade)
  float size;      // billboard half-size, never below 0.02 after an update
  float grow;      // size change per second
  float grav;      // downward acceleration; above 1 also bounces on the ground
  float drag;      // velocity damping per second
  float rot;       // billboard angle
  Color col;       // alpha scaled by the fade
  bool additive;
};
struct Flare {
  Vector3 pos;
  float size;
  float life;    // seconds left
  float maxLife;
  Color col;
  int rays;      // star rays, 0 for a plain glow
  float rot;     // billboard angle and angle of the first ray
};
constexpr int MAX_PARTICLES = 3500;
constexpr int MAX_FLARES = 61;
extern Particle gP[MAX_PARTICLES];
extern int gPI;                    // slot written last
extern std::vector<Flare> gFlares; // at most MAX_FLARES, reserved once
// Particles, flares and comic words gone, the banner down.
void ResetFeedback();
extern const Color CONFETTI[5];

// Writes the slot after gPI, whatever lives there (the oldest particle makes room).
void Emit(Vector3 pos, Vector3 vel, float life, float size, float grow, float grav, float drag, Color col,
          bool additive);
void Sparks(Vector3 pos, int n, float speed);
void Dust(Vector3 pos, int n, float radius, float speed, float sizeScale, Color col);
void Confetti(Vector3 pos, int n, float speed);
void Cash(Vector3 pos, int n);
void AddFlare(Vector3 pos, float size, Color col, float life, int rays);
// Particles, debris, flares, combo timer, hero trail, words, feed lines, boss markers.
void UpdateFx(float dt);

// --- words.cpp: comic words and the banner
struct Word {
  char text[48];   // the word (fixed buffer: saying a word never allocates)
  Vector3 pos;     // world anchor
  float age;
  float life;      // 0.95 s
  float size;      // base text size in pixels
  float tilt;      // radians
  Color col;       // fill (alpha ignored)
  Vector2 offset;  // screen offset when crowded
};
constexpr int MAX_WORDS = 8;
constexpr float WORD_LIFE = 0.95f;
extern std::vector<Word> gWords; // at most MAX_WORDS, reserved once
extern std::string gBanner;
extern std::string gBannerSub;
extern float gBannerT;

void Say(const char *text, Vector3 pos, float size, Color col);
void Banner(const char *title, const char *sub, float seconds);
// Word pop scale and alpha for a word of age/life g (shared by drawing and tests).
float WordPop(float g);
int WordAlpha(float g);
// Banner alpha for the seconds left.
int BannerAlpha(float t);
// Feed line alpha for its age.
int FeedAlpha(float age);
// Where and how a word is drawn this frame: screen centre (x, y), text size and alpha in
// 1920x1080 virtual pixels. False when it is not drawn (behind the camera, result screen up).
bool WordPlace(const Word &w, float *x, float *y, float *size, int *alpha);
// Whether the banner and the feed show this frame.
bool BannerShown();
bool FeedShown();

// --- fx_draw.cpp: the effect stage of the world pass. The world pass turns depth writes off and
// switches blending; each call binds the texture it needs (soft puff, white for the rays).
void DrawParticlesNormal();   // alpha blending
void DrawParticlesAdditive(); // additive blending (fog additive mode on)
void DrawFlares();            // additive blending: glows, white cores, then star rays

// --- words_draw.cpp: 2D, 1920x1080 virtual pixels. DrawHUD calls DrawWords first (in play only),
// then DrawFeed and DrawBanner at their places (playing or paused).
void DrawWords();
void DrawFeed();
void DrawBanner();

// ======================================================================== HUD (hud.cpp, hud_draw.cpp)

// --- hud.cpp: what the instruments show, as plain decisions the drawing follows.
// Gear rows from the bottom of the screen upward, in this order (only items held take a row).
enum GearRow { GEAR_KNUCKLE = 0, GEAR_PLATE, GEAR_STOMPERS, GEAR_BOOTS, GEAR_MITTS };
extern const char *const GEAR_NAME[5];
int GearRows(int rows[5]);               // fills the held items in row order; returns the count
float GearFill(int row);                 // bar fill of a gear row
bool HudPlayScreen();                    // the play HUD shows (playing or paused)
Color HealthColor(float hp, bool pink, float time); // the blink below 300
float TierBarFrac(int tier, double xp);  // progress toward the next tier, 1 at the top
// The text beside the rage bar: "RAGING" while raging, "Q  -  RAGE!" with a full meter, else null.
const char *RageLabel();
// "NEXT  $..." (damages still needed) below the tier bar; false at the top tier.
bool NextTierText(char *out, int cap);
// The context hint line; false when no hint applies.
bool HudHint(char *out, int cap);
// True when the screen rectangle (1920x1080 virtual pixels) overlaps HUD text shown now: the
// banner, the controls list, the hint line, a running claim's header. Labels that follow the
// world (marker distances) give way to these.
bool HudTextOver(float x0, float y0, float x1, float y1);
int JobProgress(int job);                // progress of the running side job
int HubsTaken(bool moon);                // taken hubcaps on the moon (true) or anywhere (false)
int HubsTotal(bool moon);
extern const char *const CONTROLS_LIST[12];
extern const char *const CONTROLS_LIST_PAD[12]; // the same for a pad
const char *ControlsLine(int i); // line i of the list for the device last used
Vector2 MapPoint(float x, float z);      // world (x, z) to the map screen

// --- hud_draw.cpp
void DrawHUD();     // every frame: comic words; the play HUD while playing or paused
void DrawCombo();   // the combo meter, while playing, before DrawHUD; its jitter takes two draws
                    // from the shared generator, as the combo meter's rule asks
void DrawMap();     // the full-screen map while TAB is held
