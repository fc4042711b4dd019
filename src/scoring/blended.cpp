#include "scoring/blended.h"
