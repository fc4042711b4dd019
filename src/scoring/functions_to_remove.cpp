// SPDX-License-Identifier: MIT
#include "scoring/functions_to_remove.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/parallel.h"
#include "core/text_index.h"
#include "names/function_names.h"

namespace tallyforge {

namespace {

using Names = std::vector<std::string>;

// The author part and instruction-set part of a kept name.
struct TAuthorNameInstructionSet {
    std::string authorName;
    std::string instructionSet;

    bool operator==(const TAuthorNameInstructionSet&) const = default;
};

struct PairHash {
    size_t operator()(const TAuthorNameInstructionSet& pair) const {
        const std::hash<std::string> hash;
        return hash(pair.authorName) * 31 + hash(pair.instructionSet);
    }
};

constexpr int kListWidth = 160;

void AppendNames(const Table& table, std::vector<std::string_view>& names) {
    for (int row = 0; row < table.rowCount(); ++row) {
        names.push_back(table.name(row));
    }
}

// The first of names that are equal, case and all, in their order. The names after the first
// `seeds` mostly repeat those: they are looked up on several threads, and only the ones not
// among the seeds are put in one after the other.
Names FirstOfEach(const std::vector<std::string_view>& names, size_t seeds) {
    // Room for the seeds; the index grows for any names beyond them.
    TextIndex index(seeds);
    const std::span<const std::string_view> all(names);
    std::vector<int> firsts = index.insertAll(all.first(seeds));
    const std::span<const std::string_view> rest = all.subspan(seeds);
    const size_t ranges = WorkerThreadCount();
    std::vector<std::vector<int>> found(ranges);
    ParallelForRanges(rest.size(), ranges, [&](size_t range, size_t begin, size_t end) {
        found[range] = index.findAll(rest.subspan(begin, end - begin));
    });
    for (const std::vector<int>& part : found) {
        firsts.insert(firsts.end(), part.begin(), part.end());
    }
    for (size_t i = seeds; i < names.size(); ++i) {
        if (firsts[i] < 0) {
            firsts[i] = index.insert(names[i], static_cast<int>(i)).first;
        }
    }
    Names unique;
    for (size_t i = 0; i < names.size(); ++i) {
        if (firsts[i] == static_cast<int>(i)) {
            unique.emplace_back(names[i]);
        }
    }
    return unique;
}

// The user's alphabetical order, ignoring case; names that compare equal keep their order.
void SortAlphabetically(Names& names, const TextLocale& locale) {
    locale.stableSortIgnoringCase(names);
}

// Keeps the first of names that are equal, case and all.
void RemoveDuplicates(Names& names) {
    std::unordered_set<std::string> seen;
    std::erase_if(names, [&seen](const std::string& name) { return !seen.insert(name).second; });
}

// The names that can be candidates: those of the blended, Penryn and Yonah tables, each once.
// Equal names sort alike, so keeping the first of each before the stable sort keeps the same
// ones as after it.
Names Universe(const Workspace& workspace, const TextLocale& locale) {
    std::vector<std::string_view> names;
    AppendNames(workspace.rankings.blended, names);
    const size_t blendedNames = names.size();
    AppendNames(workspace.targets[kPenryn].table, names);
    AppendNames(workspace.targets[kYonah].table, names);
    Names universe = FirstOfEach(names, blendedNames);
    SortAlphabetically(universe, locale);
    return universe;
}

// Every winner with each variant suffix, whether such functions exist or not.
void KeepWinnerVariants(const Table& winners, Names& keep) {
    for (int row = 0; row < winners.rowCount(); ++row) {
        const CellText winner = winners.cell(1, row);
        if (!winner.empty()) {
            for (const char* suffix : {"_a", "_b", "_c", "_d"}) {
                keep.push_back(winner.str() + suffix);
            }
        }
    }
}

// The first row of each author and instruction set, row 0 included. In a table in rank order
// that is the best function of each; it also keeps the best function of each author, which
// is the first row of its author.
void KeepBestOfEachAuthorAndInstructionSet(const Table& ranking, Names& keep) {
    std::unordered_set<TAuthorNameInstructionSet, PairHash> seen;
    for (int row = 0; row < ranking.rowCount(); ++row) {
        const std::string_view name = ranking.name(row);
        if (seen.insert({GetAuthorPart(name), GetInstructionSetPart(name)}).second) {
            keep.emplace_back(name);
        }
    }
}

// For each name kept so far that ends in a variant suffix, the universe names made of its
// base and any other two characters.
void KeepVariantSiblings(const Names& universe, Names& keep) {
    const size_t examined = keep.size();
    std::vector<std::string> bases(examined);
    std::unordered_map<std::string_view, std::vector<std::string_view>> byBase;
    for (size_t i = 0; i < examined; ++i) {
        bases[i] = RemoveVariantSuffix(keep[i]);
        if (bases[i].size() != keep[i].size()) {
            byBase.try_emplace(bases[i]);
        }
    }
    for (const std::string& name : universe) {
        if (name.size() >= 2) {
            if (const auto siblings = byBase.find(std::string_view(name).substr(0, name.size() - 2));
                siblings != byBase.end()) {
                siblings->second.push_back(name);
            }
        }
    }
    for (size_t i = 0; i < examined; ++i) {
        const std::string entry = keep[i];
        const std::string& base = bases[i];
        const auto siblings = byBase.find(base);
        if (base.size() == entry.size() || siblings == byBase.end()) {
            continue;
        }
        const std::string_view ownEnd = std::string_view(entry).substr(base.size());
        for (const std::string_view sibling : siblings->second) {
            if (sibling.substr(base.size()) != ownEnd) {
                keep.emplace_back(sibling);
            }
        }
    }
}

// One name per row; an empty list leaves one empty row.
void FillList(Table& table, const Names& names) {
    table.setRowCount(static_cast<int>(names.size()));
    table.clearRow(0);
    for (size_t i = 0; i < names.size(); ++i) {
        table.setCell(0, static_cast<int>(i), names[i]);
    }
    table.setColWidth(0, kListWidth);
}

}  // namespace

void FindFunctionsToRemove(Workspace& workspace, const TextLocale& locale) {
    MarkStarted(workspace, Result::FunctionsToRemove);
    const Names universe = Universe(workspace, locale);

    Names keep;
    KeepWinnerVariants(workspace.rankings.winners, keep);
    std::vector<const Table*> rankings;
    for (const TargetIndex target : kFileOrder) {
        rankings.push_back(&workspace.targets[target].table);
    }
    rankings.push_back(&workspace.rankings.blended);
    rankings.push_back(&workspace.rankings.blendedSizePenalty);
    std::vector<Names> bestOfRankings(rankings.size());
    ParallelFor(rankings.size(),
                [&](size_t i) { KeepBestOfEachAuthorAndInstructionSet(*rankings[i], bestOfRankings[i]); });
    for (const Names& best : bestOfRankings) {
        keep.insert(keep.end(), best.begin(), best.end());
    }
    KeepVariantSiblings(universe, keep);
    SortAlphabetically(keep, locale);
    RemoveDuplicates(keep);

    // The universe is in alphabetical order, so the removal list is too.
    const std::unordered_set<std::string_view> kept(keep.begin(), keep.end());
    Names removal;
    std::copy_if(universe.begin(), universe.end(), std::back_inserter(removal),
                 [&kept](const std::string& name) { return !kept.contains(name); });

    FillList(workspace.analyses.functionsToKeep, keep);
    FillList(workspace.analyses.functionsToRemove, removal);
    workspace.analyses.removalText = std::move(removal);
    MarkComputed(workspace, Result::FunctionsToRemove);
}

}  // namespace tallyforge
