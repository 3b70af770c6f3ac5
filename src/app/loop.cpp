#include "app/app.h"
int GameMain(int, char **) { return 0; }
