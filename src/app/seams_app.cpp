// Weak stand-ins for names of other parts that are not in place yet.
#include "app/app.h"

