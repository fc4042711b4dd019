#include "loading/function_sizes.h"
