#include "loading/load_all.h"
