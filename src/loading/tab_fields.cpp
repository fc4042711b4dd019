// SPDX-License-Identifier: MIT
#include "loading/tab_fields.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/error.h"
#include "core/file_reading.h"
#include "core/parallel.h"

namespace tallyforge {

LineFields SplitAtTabs(std::string_view line) {
    LineFields split;
    if (line.empty()) {
        split.fields[split.count++] = line;
        return split;
    }
    const char* start = line.data();
    const char* const end = line.data() + line.size();
    for (;;) {
        const void* tab = std::memchr(start, '\t', static_cast<size_t>(end - start));
        const char* const fieldEnd = tab == nullptr ? end : static_cast<const char*>(tab);
        split.fields[split.count++] = std::string_view(start, static_cast<size_t>(fieldEnd - start));
        if (tab == nullptr) {
            return split;
        }
        start = fieldEnd + 1;
        // Reached only after a tab, so exactly nine fields drop nothing, while a ninth tab sets
        // dropsSome even with nothing behind it.
        if (split.count == kKeptFields) {
            split.dropsSome = true;
            split.dropped = std::string_view(start, static_cast<size_t>(end - start));
            return split;
        }
    }
}

void PutLine(Table& table, int row, const LineFields& fields) {
    table.setRowCount(row + 1);
    table.setColCount(static_cast<int>(fields.count));
    table.setRowCells(row, fields.all());
}

namespace {

// A file parsed in pieces is cut into pieces of at least this many bytes.
constexpr std::uintmax_t kPieceBytes = std::uintmax_t{8} << 20;
// Putting the pieces together holds the table twice for a moment: a file is cut only when it
// has at least this many threads of its own, when one thread would leave the most idle.
constexpr unsigned kFewestThreadsToCut = 4;

std::uintmax_t FileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    return error ? 0 : bytes;
}

size_t PiecesWorthIt(std::uintmax_t fileBytes, unsigned threads) {
    if (threads < kFewestThreadsToCut) {
        return 1;
    }
    return static_cast<size_t>(std::clamp<std::uintmax_t>(fileBytes / kPieceBytes, 1, threads));
}

// What the lines of one run of a file gave besides the rows.
struct PieceParse {
    PieceParse() = default;
    PieceParse(const PieceParse&) = delete;
    PieceParse& operator=(const PieceParse&) = delete;

    std::string field;
    ParseOutput output{field};
    long long lines = 0;
    long long failedLine = 0;  // the line that threw, 0 when reading the file did
    std::exception_ptr failure;
};

// Parses the lines of `range`, numbered from 1, into `table` and `piece`; a failure ends it.
void ParsePiece(const std::string& path, ByteRange range, const LineParse& parse, Table& table,
                PieceParse& piece) {
    const std::uintmax_t rangeBytes = std::min(range.end, FileSize(path)) - range.begin;
    std::uintmax_t bytesRead = 0;
    try {
        ForEachLineOfRange(path, range, [&](std::string_view line) {
            ++piece.lines;
            bytesRead += line.size() + 1;
            const int rowsBefore = piece.output.rowsPut;
            try {
                parse(line, table, piece.output);
            } catch (...) {
                piece.failedLine = piece.lines;
                throw;
            }
            if (piece.output.rowsPut > rowsBefore) {
                piece.output.lastRowLine = piece.lines;
                table.reserveAtReadRate(piece.output.rowsPut, bytesRead, rangeBytes);
            }
        });
    } catch (...) {
        piece.failure = std::current_exception();
    }
}

// Rethrows `failure`, an Error that names no place getting the line `line` of the file.
[[noreturn]] void RethrowAtLine(const std::exception_ptr& failure, const std::string& path, long long line) {
    try {
        std::rethrow_exception(failure);
    } catch (Error& error) {
        if (line > 0 && error.where().empty()) {
            error.setWhere(path + ":" + std::to_string(line));
        }
        throw;
    }
}

}  // namespace

void ParseLines(const std::string& path, Table& table, ParseOutput& output, const LineParse& parse,
                std::optional<size_t> pieces) {
    std::vector<std::uintmax_t> starts{0};
    if (table.isBlank()) {
        starts =
            LineStarts(path, pieces.value_or(PiecesWorthIt(
                                 FileSize(path), output.threads > 0 ? output.threads : WorkerThreadCount())));
    }
    std::vector<PieceParse> parses(starts.size());
    // One piece goes straight into the table, which need not be blank.
    std::vector<Table> tables(starts.size() > 1 ? starts.size() : 0);
    ParallelFor(starts.size(), [&](size_t i) {
        const ByteRange range{starts[i], i + 1 < starts.size() ? starts[i + 1] : ByteRange().end};
        ParsePiece(path, range, parse, tables.empty() ? table : tables[i], parses[i]);
    });
    std::vector<Table> withRows;
    long long linesBefore = 0;
    for (size_t i = 0; i < parses.size(); ++i) {
        const PieceParse& piece = parses[i];
        if (piece.output.rowsPut > 0) {
            if (!tables.empty()) {
                withRows.push_back(std::move(tables[i]));
            }
            output.rowsPut += piece.output.rowsPut;
            output.lastRowLine = linesBefore + piece.output.lastRowLine;
        }
        if (piece.output.fieldWritten) {
            output.field = piece.field;
            output.fieldWritten = true;
        }
        if (piece.failure) {
            break;
        }
        linesBefore += piece.lines;
    }
    if (!withRows.empty()) {
        table.takeCells(Table::Stacked(std::move(withRows)));
    }
    const auto failed = std::find_if(parses.begin(), parses.end(),
                                     [](const PieceParse& piece) { return piece.failure != nullptr; });
    if (failed != parses.end()) {
        RethrowAtLine(failed->failure, path, failed->failedLine > 0 ? linesBefore + failed->failedLine : 0);
    }
}

void ParsedFile::moveInto(Table& target, std::string& targetField) {
    // Cells and field go in before the rethrow, so a failed parse leaves the target what a direct
    // read would have left.
    target.takeCells(std::move(table));
    if (fieldWritten) {
        targetField = std::move(field);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tallyforge
