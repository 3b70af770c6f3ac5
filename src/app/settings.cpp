// The player's settings: the record the OPTIONS screen changes and the file that keeps it.
#include "app/app.h"

Settings gSettings;
const char *gSettingsPath = "gromby_settings.txt";
