#include "loading/settings.h"
