#include "generated_challenge.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "chains/command_chains.h"

namespace tallyforge {

namespace {

constexpr int kFunctionCount = 10000;
constexpr int kPenaltyForSize = 3;
const std::vector<std::string> kAuthors{"KRT", "MVN", "BZS", "TWF", "NQD", "YV", "GHX", "UJ", "ZIV", "PLM"};
const std::vector<std::string> kInstructionSets{"Pas", "IA32", "IA32Ext", "MMX",
                                                "SSE", "SSE2", "SSE3",    "SSSE3"};

// A fixed pseudo-random sequence, so that every run measures the same challenge.
class Sequence {
public:
    uint32_t next(uint32_t bound) {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % bound;
    }

private:
    uint32_t m_state = 12345;
};

std::vector<std::string> FunctionNames(Sequence& sequence) {
    std::vector<std::string> names{"Move_RTL_IA32"};
    for (int i = 1; i < kFunctionCount; ++i) {
        std::string name = "Move_" + kAuthors[sequence.next(kAuthors.size())] + "_" +
                           kInstructionSets[sequence.next(kInstructionSets.size())] + "_" + std::to_string(i);
        if (sequence.next(4) == 0) {
            name += "_a";
        }
        names.push_back(std::move(name));
    }
    return names;
}

// One row per function, best figure first, as a result file lists them.
Table TargetTable(const std::vector<std::string>& names, Sequence& sequence) {
    std::vector<std::pair<int, std::string>> rows;
    for (const std::string& name : names) {
        rows.emplace_back(100000 + static_cast<int>(sequence.next(50000)), name);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Table table(2, static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        table.setCell(0, row, rows[row].second);
        table.setCell(1, row, std::to_string(rows[row].first));
    }
    return table;
}

Table SizesTable(std::vector<std::string> names, Sequence& sequence) {
    std::sort(names.begin(), names.end());
    Table table(2, static_cast<int>(names.size()));
    for (int row = 0; row < static_cast<int>(names.size()); ++row) {
        table.setCell(0, row, names[row]);
        table.setCell(1, row, std::to_string(50 + sequence.next(400)));
    }
    return table;
}

// A loaded challenge, scored once so that each command finds the tables it reads, with an
// authors file listing every author that is removed at the end.
class GeneratedChallenge {
public:
    GeneratedChallenge()
        : m_authorsFile(std::filesystem::temp_directory_path() / "tallyforge-bench-Authors.Ini") {
        Sequence sequence;
        const std::vector<std::string> names = FunctionNames(sequence);
        for (Target& target : workspace.targets) {
            target.table = TargetTable(names, sequence);
        }
        workspace.functionSizes = SizesTable(names, sequence);
        workspace.rankings.penaltyForSize = std::to_string(kPenaltyForSize);
        workspace.challenge.name = "Fill";

        std::ofstream authors(m_authorsFile);
        authors << "[Authors]\n";
        for (size_t n = 0; n < kAuthors.size(); ++n) {
            authors << "Initials" << n + 1 << "=" << kAuthors[n] << "\nName" << n + 1 << "=Author " << n + 1
                    << "\n";
        }
        workspace.settings.authorsFileName = m_authorsFile.string();
        CalcWinner(workspace, FixedTextLocale());
    }
    ~GeneratedChallenge() { std::filesystem::remove(m_authorsFile); }

    Workspace workspace;

private:
    std::filesystem::path m_authorsFile;
};

}  // namespace

Workspace& ScoredChallenge() {
    static GeneratedChallenge challenge;
    return challenge.workspace;
}

}  // namespace tallyforge
