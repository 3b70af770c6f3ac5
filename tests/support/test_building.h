// The one way tests put up a building by hand: a standing block of whole cells, placed with
// options, then either kept as a record (Make) or added to the world (Add).
#pragma once
#include "world/world.h"
#include <cmath>

class TestBuilding {
public:
  // A standing, untouched building: nx x nz cells of 6 on the ground, `floors` floors of 4.
  TestBuilding(float x, float z, int nx = 2, int nz = 2, int floors = 3) {
    b_.x = x;
    b_.z = z;
    b_.nx = nx;
    b_.nz = nz;
    b_.floors = floors;
    b_.cell = 6;
    b_.floorH = 4;
    b_.cells.assign((size_t)nx * nz * floors, 1);
    b_.col = Color{150, 120, 100, 255};
    b_.pristine = true;
    b_.left = b_.total = nx * nz * floors;
    b_.base = nx * nz;
    b_.cellValue = 40000;
  }
  TestBuilding &Cell(float size) { b_.cell = size; return *this; }
  TestBuilding &FloorHeight(float h) { b_.floorH = h; return *this; }
  TestBuilding &CellValue(float v) { b_.cellValue = v; return *this; }
  TestBuilding &Colour(Color c) { b_.col = c; return *this; }
  // A landmark's own shape: listed with the landmarks, never pristine.
  TestBuilding &Shaped() { b_.shaped = true; b_.pristine = false; b_.type = 2; landmark_ = true; return *this; }
  // Listed with the landmarks instead of in the city block under its corner.
  TestBuilding &Landmark() { landmark_ = true; return *this; }

  Building Make() const { return b_; }
  // Into gB and listed where the queries find it: the block under its corner, or the landmarks
  // (also for a corner outside the city's blocks).
  Building &Add() const {
    int idx = (int)gB.size();
    int bx = (int)std::floor((b_.x + 256) / 64), bz = (int)std::floor((b_.z + 256) / 64);
    if (!landmark_ && bx >= 0 && bx < 8 && bz >= 0 && bz < 8) gBlockB[bx][bz].push_back(idx);
    else gExtra.push_back(idx);
    gB.push_back(b_);
    return gB.back();
  }

private:
  Building b_{};
  bool landmark_ = false;
};
