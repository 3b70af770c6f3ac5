// The player's files: the save and mute files, the settings, and the safe way every kept file
// is read and written. Only the shell reads or writes them.
#pragma once
#include "hero/hero.h"  // the key bindings the settings keep
#include "platform/platform.h"
#include <cstdint>
#include <cstdio>

struct RunOpts;

// ======================================================================== save and mute files (save.cpp)

// The save file keeps the best stars per claim and the career XP; the mute file keeps the
// last M choice. Both live in the player's data folder (see README). Nothing is written in test mode.
extern const char *gSavePath;  // "gromby_save.txt" inside the data folder
extern const char *gMutePath;  // "gromby_mute.txt" inside the data folder
// The data folder of this run with a trailing '/' ("" the working directory); null when
// nothing may be saved (no folder could be made).
extern const char *gDataFolder;
// The folder of this run's save and mute files, with a trailing '/' ("" is the working
// directory): --data DIR when given; else a scripted run uses the working directory and never
// creates or reads the per-user folder; normal play uses the per-user folder (`userFolder`,
// "" when it could not be made). False when normal play has no folder at all.
bool DataFolderFor(const RunOpts &o, const char *userFolder, char *out, size_t size);
// First start with a new folder: a save or mute file an older version left in `from` is copied
// to `to` when `to` holds neither file yet. The old files are never deleted. Returns the count.
int CopyOldFiles(const char *from, const char *to);
// Start-up: chooses the folder, makes it (normal play), copies old files over once, and points
// gSavePath/gMutePath into it. Without a folder nothing is saved, said once on standard error.
void UseDataFolder(const RunOpts &o);
// Normal play: another copy of the game had the data folder when this one took it (said once
// on standard error and once on screen).
bool AnotherCopyRunning();
// A failed write says so once per run on standard error (per file); the game goes on.
extern bool gSaveWarned;
extern bool gMuteWarned;
// Writes the save through a temporary file and a rename, so a crash or a full disk never
// leaves a truncated save in place of the last good one. Stars and XP on disk that are ahead
// of the game's are kept; a save that exists but cannot be read is not replaced. Does
// nothing in test mode.
void WriteSave();
// Reads the save (missing, short or damaged files leave defaults; at most 64 KiB is read),
// then derives gTier from gXP.
void LoadSave();
// True when the mute file holds a non-zero integer (the game then starts silent).
bool LoadMute();
// The files' reading rules on text already in memory, kept apart from the disk so the fuzz
// targets feed them exactly what the game reads.
// At most this much of a save or mute file is read (a real one is a few dozen bytes).
constexpr size_t KEPT_FILE_MAX = 64 * 1024;
// A file longer than KEPT_FILE_MAX was cut inside its last item: drops that item (back to the
// last separator) so it is never taken for a whole number. Returns the new length.
size_t DropCutItem(char *text, size_t len);
struct SaveData {
  int stars[16] = {};   // 0..3 each
  double xp = 0;        // finite, never negative
  bool damaged = false; // an item could not be read (the file is kept as .bad before replacing)
};
// Items are separated by blanks or commas; a leading UTF-8 byte-order mark is skipped. A NUL
// byte separates too and marks the text damaged.
SaveData ParseSave(const char *text, size_t len);
SaveData ParseSave(const char *text);  // up to its terminator
// The save's text ("%d " sixteen times, then "\n%.0f\n"); never writes past `cap`.
size_t FormatSave(const SaveData &d, char *out, size_t cap);
// True when the first item of the mute file's text is a non-zero integer.
bool ParseMute(const char *text);
// Start-up: outside test runs, a mute file holding a non-zero integer starts the game silent.
// Test runs never read it.
void ApplyMuteFile(const RunOpts &o);
// Writes the mute choice ("%d", no line break). Does nothing in test mode.
void WriteMute(bool isMuted);
// Keeps the save's text ready in memory whenever progress changed (once a frame; cheap when
// nothing did), for EmergencySave.
void KeepSaveReady();
// Writes the text kept ready with async-signal-safe calls only (from a signal handler or the
// watchdog). False when nothing may be written (test mode, an unreadable save) or it failed.
bool EmergencySave();

// ======================================================================== player settings (settings.cpp)

// What the OPTIONS screen changes. Kept in gSettingsPath as plain `name = value` lines. The
// defaults are the game as it plays without a settings file; scripted runs (--shot, --soak)
// never read or write the file and always play with the defaults.
enum DisplayMode : int { DISPLAY_WINDOWED, DISPLAY_BORDERLESS };
// Size of the scene and post-process targets: the 1920x1080 frame, the window's own size, or
// 75 % / 50 % of 1920x1080 for weak GPUs. The 2D layers keep their 1920x1080 layout, scaled.
enum RenderScale : int { RENDER_1080, RENDER_WINDOW, RENDER_75, RENDER_50 };
struct Settings {
  // controls
  float mouseSens = 1;          // multiple of the default turn per mouse pixel, 0.1..4
  bool invertMouseY = false;
  float padSens = 1;            // multiple of the default right-stick turn, 0.1..4
  bool invertPadY = false;
  bool vibration = true;
  float vibrationStrength = 1;  // 0..1 of the motor levels the game asks for
  bool sprintToggle = false;    // sprint key toggles instead of being held
  // sound, 0..1
  float masterVolume = 1;
  float musicVolume = 1;
  float effectsVolume = 1;
  // display
  int displayMode = DISPLAY_WINDOWED;
  int monitor = -1;             // remembered monitor, -1 none
  bool vsync = true;
  int renderScale = RENDER_1080;
  int windowX = 0, windowY = 0, windowW = 0, windowH = 0; // remembered window; W 0: none
  // comfort, 0..1 unless said
  float shake = 1;              // camera shake
  bool capFlashes = false;      // full-screen white flashes and the hurt vignette capped
  float speedEffects = 1;       // speed blur and field-of-view kicks
  bool comic = true;            // comic filter (C toggles it too)
};
extern Settings gSettings;          // in force now (the defaults in scripted runs)
extern const char *gSettingsPath;   // "gromby_settings.txt" inside the data folder
// The OPTIONS screen's pages; each has its own RESET TO DEFAULTS.
enum SettingsPage : int { PAGE_CONTROLS, PAGE_SOUND, PAGE_DISPLAY, PAGE_COMFORT, PAGE_COUNT };
// Reads `len` bytes of settings text into `s` and `bind` (which hold the defaults on entry):
// unknown names are ignored, values out of range clamped. False when the text is not a
// settings file at all (the caller then keeps the defaults and says so once).
// Lines of a settings file this version does not know (a newer version's, a player's own),
// kept in their order and written back on save.
struct SettingsKept {
  char text[KEPT_FILE_MAX + 2];  // room for every line of a file the game reads
  size_t len = 0;
  int damaged = 0;   // lines that were not `name = value`, or had an unusable value
};
// Never reads past `len`, never allocates; lines longer than 255 bytes count as damaged.
// Also false for control characters (a binary file). Duplicate names: the last one wins.
bool ParseSettings(const char *text, size_t len, Settings &s, Binding bind[ACTION_COUNT][BIND_SLOTS],
                   SettingsKept *kept = nullptr);
// The file's text for `s` and `bind` (then the kept lines); the length, or 0 when `cap` is too small.
size_t FormatSettings(const Settings &s, const Binding bind[ACTION_COUNT][BIND_SLOTS], const SettingsKept *kept,
                      char *out, size_t cap);
// Normal play at start-up: gSettingsPath into gSettings and gBind, then ApplySettings. A missing
// file gives the defaults quietly; a damaged or unreadable one the defaults and one line on
// standard error. A damaged file is kept as .bad (KeepBadCopy) at once; one that could not be
// read or kept is never replaced by SaveSettings. Scripted runs never read it.
void LoadSettings();
// Normal play: gSettings and gBind into gSettingsPath, atomically (a failure is said once on
// standard error). False when nothing was written; scripted runs never write it.
bool SaveSettings();
extern bool gSettingsWarned;  // a failed settings write was already reported
void ResetSettingsPage(int page); // that page's values (and the bindings, for CONTROLS) back to the defaults
// Puts gSettings into force at once: camera, pad, mixer (unless muted), effects, the comic
// filter, the sprint mode, the texts naming keys (settings.cpp) and the window and render
// targets (ApplyDisplaySettings, display.cpp).
void ApplySettings();
void ApplyDisplaySettings();


// ======================================================================== kept files (safe_file.cpp)

// Files read and written without ever losing or misplacing them.
enum FileState { FILE_MISSING, FILE_PRESENT, FILE_BAD };
struct FileCheck {
  int state = FILE_MISSING;
  int err = 0;               // errno of the failure, 0 when `why` says it
  const char *why = nullptr; // a reason that is not an errno
};
struct FileRead : FileCheck {
  size_t len = 0;
  bool cut = false;          // longer than the buffer: only its start was read
};
// Test seam: every open of a kept file goes through here (tests make it fail as the
// permissions would for an ordinary user).
extern int (*gFileOpen)(const char *path, int how);  // SysOpen
// Missing (only a name that does not exist), present (a regular file, or a link to a regular
// file this user owns inside the link's own folder; `target` gets the file to use) or bad.
FileCheck CheckFile(const char *path, char *target, size_t cap);
// A damaged kept file is kept before anything replaces it, under the first free name of
// path.bad, path.bad.1 ... (BAD_COPIES names; with all taken the oldest gives way): `source`
// (the file itself) hard-linked so every byte is kept, else `data` written. `path` is the name
// in the data folder. `keptAs` gets the name used. Async-signal-safe.
constexpr int BAD_COPIES = 5;
bool KeepBadCopy(const char *path, const char *source, const char *data, size_t len, char *keptAs, size_t cap, int *err);
// Writes the parts (null-ended) and a line break to standard error in one write. Async-signal-safe.
void SayLine(const char *const *parts);
// Reads at most cap-1 bytes of a present file, NUL-terminated; never blocks.
FileRead ReadSmallFile(const char *path, char *buf, size_t cap);
// Replaces `target` (already resolved) through a fresh exclusive temporary file beside it,
// synced, then renamed. Async-signal-safe.
bool WriteFileAtomic(const char *target, const char *data, size_t len, int *err);
// CheckFile, then WriteFileAtomic on the file it names. On failure *why or *err says why.
bool WriteFileSafely(const char *path, const char *data, size_t len, const char **why, int *err);
