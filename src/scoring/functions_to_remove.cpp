// SPDX-License-Identifier: MIT
#include "scoring/functions_to_remove.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// The numbers of `texts` in `index` (-1 for a text without one), looked up on several threads.
std::vector<int> FindAllOnThreads(const TextIndex& index, std::span<const std::string_view> texts) {
    const size_t ranges = WorkerThreadCount();
    std::vector<std::vector<int>> found(ranges);
    ParallelForRanges(texts.size(), ranges, [&](size_t range, size_t begin, size_t end) {
        found[range] = index.findAll(texts.subspan(begin, end - begin));
    });
    std::vector<int> numbers;
    numbers.reserve(texts.size());
    for (const std::vector<int>& part : found) {
        numbers.insert(numbers.end(), part.begin(), part.end());
    }
    return numbers;
}

std::vector<std::string_view> ViewsOf(const Names& names) {
    return {names.begin(), names.end()};
}

// The first of names that are equal, case and all, in their order. The names after the first
// `seeds` mostly repeat those: they are looked up on several threads, and only the ones not
// among the seeds are put in after them.
Names FirstOfEach(const std::vector<std::string_view>& names, size_t seeds) {
    // Room for the seeds; the index grows for any names beyond them.
    TextIndex index(seeds);
    const std::span<const std::string_view> all(names);
    std::vector<int> firsts = index.insertAll(all.first(seeds));
    const std::vector<int> rest = FindAllOnThreads(index, all.subspan(seeds));
    firsts.insert(firsts.end(), rest.begin(), rest.end());
    // The names that the seeds lack go in at once; each then has the place of its first.
    std::vector<size_t> places;
    std::vector<std::string_view> lacking;
    for (size_t i = seeds; i < names.size(); ++i) {
        if (firsts[i] < 0) {
            places.push_back(i);
            lacking.push_back(names[i]);
        }
    }
    const std::vector<int> numbers = index.insertAll(lacking);
    for (size_t k = 0; k < places.size(); ++k) {
        firsts[places[k]] = static_cast<int>(places[static_cast<size_t>(numbers[k])]);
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
    Names firsts;
    TextIndex seen(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        if (seen.insert(names[i], static_cast<int>(i)).second) {
            firsts.push_back(names[i]);
        }
    }
    names = std::move(firsts);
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

TAuthorNameInstructionSet PairOf(std::string_view name) {
    return {GetAuthorPart(name), GetInstructionSetPart(name)};
}

using PairSet = std::unordered_set<TAuthorNameInstructionSet, PairHash>;

// The first row of each author and instruction set among the rows [begin, end), in row order.
std::vector<int> FirstRowsOfEachPair(const Table& ranking, size_t begin, size_t end) {
    PairSet seen;
    std::vector<int> rows;
    for (size_t row = begin; row < end; ++row) {
        if (seen.insert(PairOf(ranking.name(static_cast<int>(row)))).second) {
            rows.push_back(static_cast<int>(row));
        }
    }
    return rows;
}

// For each ranking in turn, the first row of each author and instruction set, row 0 included.
// In a table in rank order that is the best function of each; it also keeps the best function
// of each author, which is the first row of its author. Each ranking is looked at in ranges of
// rows on several threads: a pair's first row is then its first in the first range that has it.
void KeepBestOfEachAuthorAndInstructionSet(const std::vector<const Table*>& rankings, Names& keep) {
    const size_t ranges = WorkerThreadCount();
    std::vector<std::vector<int>> firsts(rankings.size() * ranges);
    ParallelFor(firsts.size(), [&](size_t i) {
        const Table& ranking = *rankings[i / ranges];
        const auto rows = static_cast<size_t>(ranking.rowCount());
        const size_t range = i % ranges;
        firsts[i] = FirstRowsOfEachPair(ranking, range * rows / ranges, (range + 1) * rows / ranges);
    });
    for (size_t r = 0; r < rankings.size(); ++r) {
        PairSet seen;
        for (size_t range = 0; range < ranges; ++range) {
            for (const int row : firsts[r * ranges + range]) {
                const std::string_view name = rankings[r]->name(row);
                if (seen.insert(PairOf(name)).second) {
                    keep.emplace_back(name);
                }
            }
        }
    }
}

// For each name kept so far that ends in a variant suffix, the universe names made of its
// base and any other two characters.
void KeepVariantSiblings(const Names& universe, Names& keep) {
    const size_t examined = keep.size();
    std::vector<std::string> bases(examined);
    TextIndex baseNumbers(examined);
    for (size_t i = 0; i < examined; ++i) {
        bases[i] = RemoveVariantSuffix(keep[i]);
        if (bases[i].size() != keep[i].size()) {
            baseNumbers.insert(bases[i], static_cast<int>(i));
        }
    }
    // Each universe name without its last two characters; a shorter name has no base.
    std::vector<std::string_view> cut(universe.size());
    for (size_t i = 0; i < universe.size(); ++i) {
        cut[i] = std::string_view(universe[i])
                     .substr(0, universe[i].size() - std::min<size_t>(2, universe[i].size()));
    }
    const std::vector<int> baseOf = FindAllOnThreads(baseNumbers, cut);
    std::vector<std::vector<std::string_view>> siblings(examined);
    for (size_t i = 0; i < universe.size(); ++i) {
        if (baseOf[i] >= 0 && universe[i].size() >= 2) {
            siblings[static_cast<size_t>(baseOf[i])].push_back(universe[i]);
        }
    }
    for (size_t i = 0; i < examined; ++i) {
        const std::string entry = keep[i];
        const std::string& base = bases[i];
        if (base.size() == entry.size()) {
            continue;
        }
        const std::string_view ownEnd = std::string_view(entry).substr(base.size());
        for (const std::string_view sibling : siblings[static_cast<size_t>(*baseNumbers.find(base))]) {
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
    Names universe = Universe(workspace, locale);

    Names keep;
    KeepWinnerVariants(workspace.rankings.winners, keep);
    std::vector<const Table*> rankings;
    for (const TargetIndex target : kFileOrder) {
        rankings.push_back(&workspace.targets[target].table);
    }
    rankings.push_back(&workspace.rankings.blended);
    rankings.push_back(&workspace.rankings.blendedSizePenalty);
    KeepBestOfEachAuthorAndInstructionSet(rankings, keep);
    KeepVariantSiblings(universe, keep);
    SortAlphabetically(keep, locale);
    RemoveDuplicates(keep);

    // The universe is in alphabetical order, so the removal list is too.
    TextIndex kept(keep.size());
    kept.insertAll(ViewsOf(keep));
    const std::vector<int> keptNumbers = FindAllOnThreads(kept, ViewsOf(universe));
    Names removal;
    removal.reserve(static_cast<size_t>(std::count(keptNumbers.begin(), keptNumbers.end(), -1)));
    for (size_t i = 0; i < universe.size(); ++i) {
        if (keptNumbers[i] < 0) {
            removal.push_back(std::move(universe[i]));
        }
    }

    FillList(workspace.analyses.functionsToKeep, keep);
    FillList(workspace.analyses.functionsToRemove, removal);
    workspace.analyses.removalText = std::move(removal);
    MarkComputed(workspace, Result::FunctionsToRemove);
}

}  // namespace tallyforge
