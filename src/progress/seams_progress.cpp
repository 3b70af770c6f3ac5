// Weak placeholders for services other modules own and that are not in main yet.
#include "progress/progress.h"

__attribute__((weak)) void WriteSave() {} // owned by app
