#include "scoring/winners.h"
