#include "scoring/blended_size_penalty.h"
