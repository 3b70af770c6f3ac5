// What the three replay files share: the frame encoder and the packing (replay_file.cpp), used
// by the recorder (replay_record.cpp); the playback's per-frame check (replay_play.cpp), called
// from the frame loop's one end-of-frame hook. Only the replay files include this.
#pragma once
#include "app/app.h"
#include <cstddef>
#include <cstdint>
#include <vector>

// Bounds a file may claim; anything above is refused before a byte is allocated for it.
constexpr uint32_t REPLAY_MAX_FRAMES = 1500000;     // in all the attempts of one file (~7 h at 60 frames a second)
constexpr uint32_t REPLAY_FRAMES_PER_BYTE = 64;     // frames an attempt may claim per packed byte
constexpr size_t REPLAY_RECORD_POOL = 12u << 20;    // unpacked frame bytes one attempt may fill

// ---- replay_file.cpp
// Frames into a fixed buffer, each a flag byte and the parts that changed since the last one.
struct FrameWriter {
  unsigned char *p = nullptr;
  size_t cap = 0, n = 0;
  bool full = false;
  float lastDt = 0;
  uint16_t lastButtons = 0;
  float lastX = 0, lastZ = 0;
  bool first = true;
};
// Appends one frame; false when the buffer is full (the frame is not kept).
bool EncodeFrame(FrameWriter &w, const ReplayFrame &f);
// One attempt as the file holds it: its header, then the zlib stream of its frames. False when
// packing failed or the frames would make a file the reader refuses.
bool PackSegment(const ReplayHead &h, const unsigned char *raw, size_t n, std::vector<unsigned char> &out);
// A whole file: its header, the packed attempts, and the checksum of every byte before it.
void PackFile(const std::vector<std::vector<unsigned char>> &segs, std::vector<unsigned char> &out);

// ---- replay_play.cpp
void PlaybackFrameEnd();  // a replayed frame ended: its checksums compared, on to the next frame
