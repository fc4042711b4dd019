// SPDX-License-Identifier: MIT
// The libFuzzer entry of one target, chosen by TALLYFORGE_FUZZ_FUNCTION when compiled.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tallyforge::fuzz::TALLYFORGE_FUZZ_FUNCTION(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
