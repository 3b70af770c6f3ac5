// Weak stand-ins for functions not implemented yet; real definitions override them.
#include "destruction/destruction.h"

__attribute__((weak)) void AddSlab(Vector3, Vector3, Vector3, Color) {}
__attribute__((weak)) bool AddCrater(Vector3, float, bool) { return false; }
__attribute__((weak)) float CollapseFallTime(float) { return 0; }
__attribute__((weak)) Matrix CollapseMatrix(const Building &) { return MatIdentity(); }
__attribute__((weak)) void UpdateBuildings(float) {}
__attribute__((weak)) void PushCollapse(const Building &) {}
__attribute__((weak)) Vector3 RandUnit() { return {0, 1, 0}; }
__attribute__((weak)) void Debris(Vector3, Vector3, Vector3, Color, float, float) {}
__attribute__((weak)) void Glass(Vector3, Vector3, int) {}
__attribute__((weak)) void BreakProp(Prop &, Vector3, float) {}
__attribute__((weak)) void UpdateGeysers(float) {}
__attribute__((weak)) void Explode(Vector3, float, bool) {}
