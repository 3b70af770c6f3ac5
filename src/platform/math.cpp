#include "platform/platform.h"
Matrix MatIdentity() { Matrix r{}; r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1; return r; }
