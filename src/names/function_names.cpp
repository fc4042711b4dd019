#include "names/function_names.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/text.h"

namespace tallyforge {

namespace {

// The instruction-set names that the two readings recognise in a name; "SSSE3" is not one.
constexpr std::array<std::string_view, 9> kRecognisedNames{"IA32",    "Pas", "PAS",  "MMX", "IA32ext",
                                                           "IA32Ext", "SSE", "SSE2", "SSE3"};

bool IsRecognised(std::string_view field) {
    for (std::string_view name : kRecognisedNames) {
        if (field == name) {
            return true;
        }
    }
    return false;
}

bool IsRecognisedIgnoringCase(std::string_view field) {
    static const std::vector<std::string> kUpperNames = [] {
        std::vector<std::string> names;
        for (std::string_view name : kRecognisedNames) {
            names.push_back(AsciiUpper(name));
        }
        return names;
    }();
    const std::string upper = AsciiUpper(field);
    return std::find(kUpperNames.begin(), kUpperNames.end(), upper) != kUpperNames.end();
}

std::string Field2(std::string_view name) {
    return SecondUnderscoreField(name);
}

// The text after the second underscore up to a third one or the end of the name; the
// whole name when it has fewer than two underscores.
std::string Field3(std::string_view name) {
    const int second = NthCharPos('_', name, 2, 1);
    if (second == 0) {
        return std::string(name);
    }
    const int third = NthCharPos('_', name, 3, 1);
    const int end = third == 0 ? static_cast<int>(name.size()) + 1 : third;
    return Copy(name, second + 1, end - second - 1);
}

}  // namespace

std::string GetAuthorPart(std::string_view name) {
    const std::string field2 = Field2(name);
    if (IsRecognisedIgnoringCase(field2)) {
        // Instruction set first: the author stands in field 3, which runs to the end of the
        // name when there is no third underscore (Move_IA32_BZS is by BZS).
        return AsciiUpper(Field3(name));
    }
    return AsciiUpper(field2);
}

std::string GetInstructionSetPart(std::string_view name) {
    std::string field3 = Field3(name);
    if (IsRecognised(field3)) {
        return field3;
    }
    return Field2(name);
}

std::string RemoveVariantSuffix(std::string_view name) {
    const size_t n = name.size();
    if (n >= 2 && name[n - 2] == '_' && name[n - 1] >= 'a' && name[n - 1] <= 'd') {
        return std::string(name.substr(0, n - 2));
    }
    return std::string(name);
}

bool IsRtlFunction(std::string_view name) {
    return GetAuthorPart(name) == "RTL";
}

int InstructionSetLevel(std::string_view part) {
    struct Level {
        std::string_view name;
        int level;
    };
    static constexpr std::array<Level, 10> kLevels{{{"Pas", 1},
                                                    {"PAS", 1},
                                                    {"IA32", 2},
                                                    {"IA32ext", 3},
                                                    {"IA32Ext", 3},
                                                    {"MMX", 4},
                                                    {"SSE", 5},
                                                    {"SSE2", 6},
                                                    {"SSE3", 7},
                                                    {"SSSE3", 8}}};
    for (const Level& entry : kLevels) {
        if (part == entry.name) {
            return entry.level;
        }
    }
    return 0;
}

bool IsAdmittedAtLevel(std::string_view part, int level) {
    const int own = InstructionSetLevel(part);
    return own != 0 && own <= level;
}

}  // namespace tallyforge
