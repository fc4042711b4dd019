#include "loading/load_file.h"
