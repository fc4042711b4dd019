#include "loading/result_file.h"
