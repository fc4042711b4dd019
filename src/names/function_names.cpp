// SPDX-License-Identifier: MIT
#include "names/function_names.h"

#include <algorithm>
#include <array>
#include <optional>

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
    return std::any_of(kRecognisedNames.begin(), kRecognisedNames.end(), [field](std::string_view name) {
        return field.size() == name.size() && EqualIgnoringAsciiCase(field, name);
    });
}

// The author's initials as the name writes them. Instruction set first: the author stands in
// field 3, which runs to the end of the name when there is no third underscore (Move_IA32_BZS
// is by BZS).
std::string_view AuthorField(std::string_view name) {
    const std::optional<NameFields> fields = ReadNameFields(name);
    if (!fields) {
        return {};
    }
    return IsRecognisedIgnoringCase(fields->second) ? fields->third : fields->second;
}

}  // namespace

std::string GetAuthorPart(std::string_view name) {
    return AsciiUpper(AuthorField(name));
}

std::string GetInstructionSetPart(std::string_view name) {
    const std::optional<NameFields> fields = ReadNameFields(name);
    if (!fields) {
        // Field 3 of a name with fewer than two underscores is the whole name ("SSE2").
        return std::string(IsRecognised(name) ? name : std::string_view());
    }
    return std::string(IsRecognised(fields->third) ? fields->third : fields->second);
}

std::string RemoveVariantSuffix(std::string_view name) {
    const size_t n = name.size();
    if (n >= 2 && name[n - 2] == '_' && name[n - 1] >= 'a' && name[n - 1] <= 'd') {
        return std::string(name.substr(0, n - 2));
    }
    return std::string(name);
}

bool IsRtlFunction(std::string_view name) {
    return EqualIgnoringAsciiCase(AuthorField(name), "RTL");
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
