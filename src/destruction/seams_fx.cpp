// Weak stand-ins for functions not implemented yet; real definitions override them.
#include "destruction/destruction.h"

__attribute__((weak)) void PushCollapse(const Building &) {}
