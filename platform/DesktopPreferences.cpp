// The signals of the interface are generated from its header.
#include "platform/DesktopPreferences.h"
