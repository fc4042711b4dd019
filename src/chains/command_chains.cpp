#include "chains/command_chains.h"
