// Keys of the four screens, the global toggles, and the input snapshot while playing.
#include "app/state.h"
#include "app/camera.h"
#include "app/shell.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/replay.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

// Turns key, mouse and pad input into changes of screen and into the controls of play. ScreenKeys
// runs the global toggles first, then hands over to the one handler that fits gGameState, and
// those handlers set gGameState, the selections and gQuit. Pausing, resuming and the toggles pass
// through ApplyScreenEvent, which notes them for the replay before they take effect. Each start or
// restart of a run from these screens calls ReplayAttemptStart before the game is reset or the
// claim started. PlayInput stands apart from the screens: it fills In and turns the camera.
int gMenuSel = 0;
int gBoardSel = 0;
bool gQuit = false;
bool gShowMap = false;
int gPauseSel = 0;

// The mouse in the 1920x1080 layout the screens are drawn in, undoing the scale and the centred
// bars. In a 2560x1080 window the scale is 1 and each side bar 320 wide, so window x 1280 becomes
// 960. A window without size gives the origin instead of a division by zero.
Vector2 MouseVirtual() {
  float w = (float)WindowWidth(), h = (float)WindowHeight();
  float s = std::fmin(w / 1920.0f, h / 1080.0f);
  if (s <= 0) return V2(0, 0);
  Vector2 m = MousePosition();
  return V2((m.x - (w - 1920.0f * s) / 2) / s, (m.y - (h - 1080.0f * s) / 2) / s);
}

static bool MouseMoved() {
  Vector2 d = MouseDelta();
  return d.x != 0 || d.y != 0;
}

static int ClaimCount() { return (int)gMissions.size(); }


static void StopBeamHum() {
  if (SoundPlaying(gSnd[SFX_HUM][0])) SoundStop(gSnd[SFX_HUM][0]);
}

void StartFreeRoam() {
  ResetGame();
  gGameState = GameState::Playing;
  gStateT = 0;
  CursorCapture();
  Sfx(SFX_ROAR, 1, 1);
  Kick(0.5f, 0.3f, 0, 0);
}

void OpenBoard() {
  StopBeamHum();
  gGameState = GameState::Board;
  gStateT = 0;
  CursorRelease();
  int n = ClaimCount();
  if (gMis >= 0 && n > 0) {
    // An end of 1 moves the selection on to the next claim, capped at the last: out of ten, claim
    // 9 stays on 9. Without a claim the old selection stands.
    int next = gMis + (gMisEnd == 1 ? 1 : 0);
    gBoardSel = next < n - 1 ? next : n - 1;
  }
}

// Carries out one screen event. Most toggles have an ON and an OFF event, so the event itself
// fixes the result; EV_PINK flips, so its result depends on the state before it.
void ApplyScreenEvent(ReplayEvent ev) {
  ReplayNote(ev);
  switch (ev) {
    case EV_PAUSE:
      StopBeamHum();
      gGameState = GameState::Paused;
      gPauseSel = 0;
      CursorRelease();
      SoundStop(gMusic);
      break;
    case EV_RESUME: gGameState = GameState::Playing; break;
    case EV_POP: Sfx(SFX_POP, 0.6f, 1); break;
    case EV_PINK: H.pink = !H.pink; break;
    case EV_HELP_ON: gHelpT = HELP_SECONDS; break;
    case EV_HELP_OFF: gHelpT = 0; break;
    case EV_COMIC_ON: gComic = 1; ComicBanner(); break;
    case EV_COMIC_OFF: gComic = 0; ComicBanner(); break;
    // The mute events only show the banner. ToggleMute has already changed the volume and written
    // the flag.
    case EV_MUTE_ON: MuteBanner(true); break;
    case EV_MUTE_OFF: MuteBanner(false); break;
  }
}

void PauseGame() { ApplyScreenEvent(EV_PAUSE); }

void ResumeGame() {
  ApplyScreenEvent(EV_RESUME);
  CursorCapture();  // a replay's viewer keeps the mouse
}

void ToggleMute() {
  // Silent by M only when both say so: a player's own master volume may be near zero, and a
  // mixer turned up since means sound is on.
  bool silent = muted && AudioMasterVolume() < 0.01f;
  muted = !silent;
  // Unmuting goes back to the volume in the settings, not to whatever the mixer held before.
  AudioSetMasterVolume(muted ? 0.0f : gSettings.masterVolume);
  WriteMute(muted);
  ApplyScreenEvent(muted ? EV_MUTE_ON : EV_MUTE_OFF);
}

void MuteBanner(bool isMuted) { Banner(isMuted ? "MUTED" : "SOUND ON", KeyText("{MUTE} to toggle"), 1.2f); }

void ComicBanner() { Banner(gComic > 0.5f ? "COMIC MODE" : "COMIC OFF", KeyText("{COMIC} to toggle"), 1.4f); }

// The first open claim without a star, for the board to start on. The STAR_SLOTS bound keeps the
// index inside gStars; with nothing left to earn a first star on, it falls back to claim 0.
int FirstOpenClaim() {
  for (int i = 0; i < ClaimCount() && i < STAR_SLOTS; i++)
    if (ClaimOpen(i) && gStars[i] == 0) return i;
  return 0;
}

static void ActivateMenu(int item) {
  if (item == MENU_OPTIONS) {
    OpenOptions();
  } else if (item == MENU_CAREER) {
    gGameState = GameState::Board;
    gStateT = 0;
    Sfx(SFX_CHIME, 0.8f, 1);
    gBoardSel = FirstOpenClaim();
  } else if (item == MENU_QUIT) {
    gQuit = true;  // the frame loop ends and the normal shutdown saves, as X on the pause screen
  } else {
    ReplayAttemptStart(REPLAY_ROAM);
    StartFreeRoam();
  }
}

static void TitleKeys() {
  if (KeyPressed(Key::Escape)) {
    // With a pad in hand ESC is B, the back button: pressed once too often coming back from
    // the board it must not end the game, so it only moves to QUIT and A takes it.
    if (!PadLastUsed()) {
      ActivateMenu(MENU_QUIT);
      return;
    }
    if (gMenuSel != MENU_QUIT) { gMenuSel = MENU_QUIT; Sfx(SFX_POP, 0.6f, 1); }
  }
  bool up = KeyPressed(Key::W) || KeyPressed(Key::Up);
  bool down = KeyPressed(Key::S) || KeyPressed(Key::Down);
  if (up && gMenuSel > 0) { gMenuSel--; Sfx(SFX_POP, 0.6f, 1); }
  if (down && gMenuSel < MENU_ITEMS - 1) { gMenuSel++; Sfx(SFX_POP, 0.6f, 1); }
  Vector2 m = MouseVirtual();
  bool moved = MouseMoved();
  int over = -1;
  // Each item answers within 330 of the middle and 40 of its line. DrawTitle places its lines by
  // the same MENU_Y0 and MENU_DY, so a change there moves both.
  for (int i = 0; i < MENU_ITEMS; i++)
    if (std::fabs(m.x - 960) < 330 && std::fabs(m.y - (MENU_Y0 + MENU_DY * (float)i)) < 40) over = i;
  bool enter = KeyPressed(Key::Enter);
  if (over >= 0) {
    // Only a moving mouse takes the selection; one resting on an item would otherwise undo every W
    // or S.
    if (moved) gMenuSel = over;
    if (enter || MousePressed(MouseButton::Left)) ActivateMenu(moved ? over : gMenuSel);
  } else if (enter) {
    ActivateMenu(gMenuSel);
  }
}

static void BoardKeys() {
  int n = ClaimCount();
  if (n > 0) {
    // Adding n before taking 1 keeps the remainder from going negative: from claim 0 of 10, up
    // gives 9. Unlike the title menu, the board wraps round.
    if (KeyPressed(Key::W) || KeyPressed(Key::Up)) { gBoardSel = (gBoardSel + n - 1) % n; Sfx(SFX_POP, 0.6f, 1); }
    if (KeyPressed(Key::S) || KeyPressed(Key::Down)) { gBoardSel = (gBoardSel + 1) % n; Sfx(SFX_POP, 0.6f, 1); }
  }
  Vector2 m = MouseVirtual();
  int over = -1;
  // Rows are 66 apart and reach 30 each way, which leaves a gap of 6 between two rows where
  // nothing is hit.
  for (int i = 0; i < n; i++)
    if (std::fabs(m.y - (250 + 66 * i)) < 30 && m.x > 90 && m.x < 800) over = i;
  if (over >= 0 && MouseMoved() && over != gBoardSel) {
    gBoardSel = over;
    Sfx(SFX_POP, 0.4f, 1);
  }
  if (KeyPressed(Key::Escape)) {
    gMis = -1;
    gGameState = GameState::Title;
    return;
  }
  // Leaving here when a replay starts keeps an ENTER or click of the same frame from also starting
  // the claim.
  if (KeyPressed(Key::V) && WatchKeptReplay(gBoardSel)) return;  // the kept replay of that claim
  if (KeyPressed(Key::K) && WindowOffersDownloads()) DownloadKeptReplay(gBoardSel);
  bool go = KeyPressed(Key::Enter);
  if (over >= 0 && MousePressed(MouseButton::Left)) {
    gBoardSel = over;  // a click on a closed claim only selects it
    go = true;
  }
  if (go && ClaimOpen(gBoardSel)) {
    ReplayAttemptStart(gBoardSel);
    StartMission(gBoardSel);
  }
}

static void PlayKeys() {
  // Once a claim has ended, ESC leads to the board rather than the pause screen, and the return
  // below keeps the result from being paused.
  if (gMis >= 0 && gMisEnd != 0) {
    if (gMisEndT < 1.6f) return;  // the result sinks in first
    if (KeyPressed(Key::Enter)) {
      // ENTER goes straight on only after an end of 1 with a claim still to come; otherwise it
      // opens the board.
      if (gMisEnd == 1 && gMis + 1 < ClaimCount()) {
        ReplayAttemptStart(gMis + 1);
        StartMission(gMis + 1);
      } else {
        OpenBoard();
      }
    } else if (KeyPressed(Key::R)) {
      ReplayAttemptStart(gMis);
      StartMission(gMis);
    } else if (KeyPressed(Key::Escape)) {
      OpenBoard();
    }
    return;
  }
  if (KeyPressed(Key::Escape)) PauseGame();
}

// Fills `items` in screen order and returns how many there are: six during a claim, five without
// one, as the board is left out. PauseList and DrawPauseList both use it, so gPauseSel means the
// same line to each.
int PauseItems(int items[PAUSE_KINDS]) {
  int n = 0;
  items[n++] = PAUSE_RESUME;
  items[n++] = PAUSE_RESTART;
  if (gMis >= 0) items[n++] = PAUSE_BOARD;
  items[n++] = PAUSE_OPTIONS;
  items[n++] = PAUSE_TITLE;
  items[n++] = PAUSE_QUIT;
  return n;
}

void PauseChoose(int item) {
  switch (item) {
    case PAUSE_RESUME: ResumeGame(); break;
    case PAUSE_RESTART:
      // Without a claim a restart is noted as REPLAY_ROAM_RESTART, apart from the REPLAY_ROAM of a
      // start from the title.
      ReplayAttemptStart(gMis >= 0 ? gMis : REPLAY_ROAM_RESTART);
      if (gMis >= 0) StartMission(gMis);
      else { ResetGame(); gGameState = GameState::Playing; }
      CursorCapture();
      break;
    case PAUSE_BOARD: if (gMis >= 0) OpenBoard(); break;
    case PAUSE_TITLE:
      gMis = -1;
      ResetGame();
      gGameState = GameState::Title;
      break;
    case PAUSE_QUIT: gQuit = true; break;
    case PAUSE_OPTIONS: OpenOptions(); break;
  }
}

// With a pad in hand the pause screen is a list: up and down pick a line, ENTER (A) takes it.
static bool PauseList() {
  int items[PAUSE_KINDS], n = PauseItems(items);
  // Keeps the index inside the list, which is one shorter without a claim: 5 is valid among six
  // items but not among five.
  if (gPauseSel < 0 || gPauseSel >= n) gPauseSel = 0;
  if (KeyPressed(Key::Up)) { gPauseSel = (gPauseSel + n - 1) % n; ApplyScreenEvent(EV_POP); }
  if (KeyPressed(Key::Down)) { gPauseSel = (gPauseSel + 1) % n; ApplyScreenEvent(EV_POP); }
  // False lets PauseKeys go on to ESC, the mouse and the letter keys, which work with a pad in
  // hand too.
  if (!KeyPressed(Key::Enter)) return false;
  PauseChoose(items[gPauseSel]);
  return true;
}

static void PauseKeys() {
  if (PadLastUsed() && PauseList()) return;
  if (KeyPressed(Key::Escape) || MousePressed(MouseButton::Left)) PauseChoose(PAUSE_RESUME);
  else if (KeyPressed(Key::R)) PauseChoose(PAUSE_RESTART);
  else if (KeyPressed(Key::B) && gMis >= 0) PauseChoose(PAUSE_BOARD);
  else if (KeyPressed(Key::T)) PauseChoose(PAUSE_TITLE);
  else if (KeyPressed(Key::X)) PauseChoose(PAUSE_QUIT);
  else if (KeyPressed(Key::O)) PauseChoose(PAUSE_OPTIONS);
}

void ScreenKeys() {
  // A key pressed to be bound on the OPTIONS screen does nothing else.
  if (gGameState == GameState::Options && gOptCapture) {
    gShowMap = false;
    OptionsKeys();
    return;
  }
  if (ActionPressed(ACTION_MUTE)) ToggleMute();
  if (ActionPressed(ACTION_PINK)) ApplyScreenEvent(EV_PINK);
  if (ActionPressed(ACTION_HELP)) ApplyScreenEvent(gHelpT > 0 ? EV_HELP_OFF : EV_HELP_ON);
  if (KeyPressed(Key::F11)) ToggleDisplayMode();
  if (ActionPressed(ACTION_COMIC)) {
    ApplyScreenEvent(gComic > 0.5f ? EV_COMIC_OFF : EV_COMIC_ON);
    // Must follow the event, which is what sets gComic; read earlier, the old value would be
    // saved.
    gSettings.comic = gComic > 0.5f;  // the setting follows the key, and is kept with the others
    SaveSettings();
  }
  // Worked out anew at each call, so the map closes when the key is let go or play stops.
  gShowMap = gGameState == GameState::Playing && ActionDown(ACTION_MAP);
  switch (gGameState) {
    case GameState::Title: TitleKeys(); break;
    case GameState::Playing: PlayKeys(); break;
    case GameState::Paused: PauseKeys(); break;
    case GameState::Board: BoardKeys(); break;
    case GameState::Options: OptionsKeys(); break;
  }
}

// Runs `keys` once for each press of the frame, in order, so that DOWN and ENTER arriving together
// first move the highlight and then take the new line. With no press or one it still runs once,
// which the mouse needs. With menusOnly, presses left over when play begins are not handed to
// `keys`.
void EachPressInTurn(void (*keys)(), bool menusOnly) {
  int n = KeyPressCount();
  if (n <= 1 || (menusOnly && gGameState == GameState::Playing)) {
    keys();
    return;
  }
  for (int i = 0; i < n && !gQuit; i++) {
    KeyPressOnly(i);
    keys();
    if (menusOnly && gGameState == GameState::Playing) break;
  }
  // Reached after the early break as well, so later readers are not left with a single press.
  KeyPressOnly(-1);
}

void MouseLook(float dx, float dy) {
  float k = gSettings.mouseSens;
  TurnCamera(dx * k, (gSettings.invertMouseY ? -dy : dy) * k);
}

void PlayInput() {
  ReadControls(In);
  Vector2 d = MouseDelta();
  MouseLook(d.x, d.y);
}
