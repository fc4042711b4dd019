// SPDX-License-Identifier: MIT
#include "generated_challenge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chains/command_chains.h"
#include "core/paths.h"
#include "core/text.h"
#include "loading/load_all.h"

namespace tallyforge {

namespace {

constexpr int kPenaltyForSize = 3;
constexpr std::string_view kFilePrefix = "Fill_1.0_";
const std::vector<std::string> kAuthors{"KRT", "MVN", "BZS", "TWF", "NQD", "YV", "GHX", "UJ", "ZIV", "PLM"};
const std::vector<std::string> kInstructionSets{"Pas", "IA32", "IA32Ext", "MMX",
                                                "SSE", "SSE2", "SSE3",    "SSSE3"};
// Indexed by target like kTargets, so the order here decides which processor each result file
// names.
constexpr std::array<std::string_view, kTargetCount> kCpuTypes{
    "Intel(R) Core(TM)2 Duo CPU E8400 @ 3.00GHz (GenuineIntel)",
    "Intel(R) Pentium(R) 4 CPU 2.80GHz (GenuineIntel)",
    "Intel(R) Core(TM) Duo CPU T2500 @ 2.00GHz (GenuineIntel)",
    "Intel(R) Core(TM)2 CPU 6600 @ 2.40GHz (GenuineIntel)",
    "AMD Phenom(tm) 9500 Quad-Core Processor (AuthenticAMD)",
    "AMD Athlon(tm) 64 X2 Dual Core Processor 4800+ (AuthenticAMD)",
};

// A fixed pseudo-random sequence, so that every run measures the same challenge.
class Sequence {
public:
    explicit Sequence(uint32_t seed = 12345) : m_state(seed) {}

    // Returns a value from 0 to bound - 1; bound must not be 0. The shift drops the low bits,
    // which repeat after short periods when the state wraps at 32 bits. On a fresh Sequence the
    // state becomes 87628868, which shifts to 342300, so next(10) gives 0.
    uint32_t next(uint32_t bound) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state;
};

// What makes the later round differ from the first: its own sequence moves the figures, so
// that the first round's sequence, and with it every other figure, stays as it was.
struct Round {
    GeneratedRound round;
    Sequence moves{54321};

    bool later() const { return round == GeneratedRound::Later; }
    // Up to 5% either way in the later round.
    int moved(int figure) {
        return later() ? static_cast<int>(int64_t{figure} * (950 + moves.next(101)) / 1000) : figure;
    }
};

// One function in fifty, neither the RTL function nor one of a case-only pair, is new in the
// later round.
void ReplaceSomeFunctions(std::vector<std::string>& names) {
    for (size_t i = 25; i < names.size(); i += 50) {
        if (i % 40 != 0 && (i + 1) % 40 != 0) {
            names[i] += "_new";
        }
    }
}

std::vector<std::string> FunctionNames(int count, Sequence& sequence) {
    std::vector<std::string> names{"Fill_RTL_IA32"};
    for (int i = 1; i < count; ++i) {
        // Index 40 is index 39 in lower case, index 80 is index 79, and so on, without a draw. The
        // other generated names hold their own index, which keeps them distinct.
        if (i % 40 == 0) {
            names.push_back(AsciiLower(names.back()));
            continue;
        }
        std::string name = "Fill_" + kAuthors[sequence.next(kAuthors.size())] + "_" +
                           kInstructionSets[sequence.next(kInstructionSets.size())] + "_" + std::to_string(i);
        if (sequence.next(4) == 0) {
            name += "_a";
        }
        names.push_back(std::move(name));
    }
    return names;
}

void WriteFile(const std::string& path, const std::string& text) {
    // Binary mode keeps the CR LF line ends as written on every platform. The temporary stream
    // closes at the end of the statement, so the file can be read on return.
    std::ofstream(path, std::ios::binary) << text;
}

// A figure as measurements spread: four significant digits at the function's scale (1,000 to
// 10,000 cycles times 10 to the power `scale`) and noise below them, so that most figures of a
// large file differ from one another.
int Figure(int scale, Sequence& sequence) {
    int power = 1;
    for (int i = 0; i < scale; ++i) {
        power *= 10;
    }
    return static_cast<int>(1000 + sequence.next(9000)) * power + static_cast<int>(sequence.next(power));
}

// One data line per function, best (smallest) total first: name, an alignment field that
// reads "c" now and then, three sub-benchmarks and their total. Function i's figures lie at
// scales[i] on every target.
std::string ResultFileText(int target, const std::vector<std::string>& names, const std::vector<int>& scales,
                           Sequence& sequence, Round& round) {
    struct Row {
        int total;
        std::string line;
    };
    std::vector<Row> rows;
    rows.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string line = names[i] + (sequence.next(10) == 0 ? "\tc" : "\t");
        int total = 0;
        for (int sub = 0; sub < 3; ++sub) {
            const int figure = round.moved(Figure(scales[i], sequence));
            total += figure;
            line += '\t' + std::to_string(figure);
        }
        rows.push_back({total, line + '\t' + std::to_string(total) + "\r\n"});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.total < b.total; });
    std::string text = "Fill Benchmark " + std::string(round.later() ? "1.1" : "1.0") +
                       "\r\nTarget: " + std::string(kTargets[target].caption) +
                       "\r\n\r\nCPU : " + std::string(kCpuTypes[target]) + "\r\n\r\n";
    for (const Row& row : rows) {
        text += row.line;
    }
    return text + "Fill_XYZ_SSE_0\tFailed validation\r\n";
}

std::string SizesFileText(const std::vector<std::string>& names, Sequence& sequence) {
    std::string text = "// Fill 1.0: code size of every function in bytes\r\nPenaltyForSizeConstant\t" +
                       std::to_string(kPenaltyForSize) + "\r\n";
    for (const std::string& name : names) {
        text += name + '\t' + std::to_string(50 + sequence.next(400)) + "\r\n";
    }
    return text;
}

std::string AuthorsFileText() {
    std::string text = "[Authors]\r\n";
    for (size_t n = 0; n < kAuthors.size(); ++n) {
        // Keys count from 1: the first pair is Initials1=KRT and Name1=Author 1.
        const std::string number = std::to_string(n + 1);
        text += "Initials" + number + "=" + kAuthors[n] + "\r\nName" + number + "=Author " + number + "\r\n";
    }
    return text;
}

}  // namespace

void WriteGeneratedChallenge(const std::string& folder, int functionCount, GeneratedRound generated) {
    Sequence sequence;
    Round round{generated};
    std::vector<std::string> names = FunctionNames(functionCount, sequence);
    if (round.later()) {
        ReplaceSomeFunctions(names);
    }
    // Scales 0 to 4: figures from 1,000 to 99,999,999, and totals within 30 bits.
    std::vector<int> scales(names.size());
    for (int& scale : scales) {
        scale = static_cast<int>(sequence.next(5));
    }
    for (int target = 0; target < kTargetCount; ++target) {
        const std::string name =
            std::string(kFilePrefix) + "Benchmark_" + std::string(kTargets[target].fileToken) + ".txt";
        WriteFile(JoinPath(folder, name), ResultFileText(target, names, scales, sequence, round));
    }
    WriteFile(JoinPath(folder, std::string(kFilePrefix) + "FunctionSizes.txt"),
              SizesFileText(names, sequence));
    WriteFile(JoinPath(folder, "Authors.Ini"), AuthorsFileText());
}

GeneratedChallengeFolder::GeneratedChallengeFolder(const std::string& name, int functionCount)
    : m_folder((std::filesystem::temp_directory_path() / name).string()) {
    // Clears what an interrupted run left under this name. Two live objects must not share a name,
    // because the second would delete the files of the first.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    WriteGeneratedChallenge(m_folder, functionCount);
    workspace.settings.resultFolder = m_folder;
    workspace.settings.authorsFileName = JoinPath(m_folder, "Authors.Ini");
}

GeneratedChallengeFolder::~GeneratedChallengeFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(m_folder, ignored);
}

namespace {

struct ScoredGeneratedChallenge : GeneratedChallengeFolder {
    ScoredGeneratedChallenge() : GeneratedChallengeFolder("tallyforge-bench-challenge", 10000) {
        QuietInteraction interaction;
        const FixedTextLocale locale;
        // The base constructor has already written the files and set the paths. Loading must come
        // before ranking, which works on the loaded tables.
        LoadAll(workspace, interaction, locale);
        RankAndGivePoints(workspace, interaction, locale);
    }
};

}  // namespace

Workspace& ScoredChallenge() {
    // Built on the first call and destroyed at program exit, which removes the folder. Changes
    // made through the reference stay visible to later callers, so a benchmark that alters the
    // workspace should copy it or undo the change.
    static ScoredGeneratedChallenge challenge;
    return challenge.workspace;
}

}  // namespace tallyforge
