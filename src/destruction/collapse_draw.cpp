// The collapse transform on the drawing matrix stack.
#include "destruction/destruction.h"

void PushCollapse(const Building &b) {
  BatchPush();
  BatchMultiply(CollapseMatrix(b));
}
