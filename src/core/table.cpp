#include "core/table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>

#include "core/error.h"
#include "core/parallel.h"

namespace tallyforge {

namespace {
// A table gives up its overwritten texts once they are most of its buffer and worth the work.
constexpr size_t kCompactionFloor = 64 * 1024;
}  // namespace

Table::Table(int colCount, int rowCount)
    : m_colCount(std::max(1, colCount)), m_rowCount(std::max(1, rowCount)) {}

void Table::setColCount(int count) {
    m_colCount = std::max(1, count);
}

void Table::setRowCount(int count) {
    m_rowCount = std::max(1, count);
}

std::string_view Table::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= m_colCount || row >= m_rowCount || col >= m_storedCols ||
        row >= m_storedRows) {
        return {};
    }
    return textOf(m_spans[static_cast<size_t>(row) * m_storedCols + col]);
}

void Table::putInline(Span& span, std::string_view text) {
    static_assert(std::endian::native == std::endian::little, "the length's top byte is the span's last");
    // Through a copy: `text` may be the span's own.
    char bytes[sizeof(Span)] = {};
    std::memcpy(bytes, text.data(), text.size());
    bytes[kInlineBytes] = static_cast<char>(0x80 | text.size());
    std::memcpy(&span, bytes, sizeof span);
}

std::string_view Table::textOf(const Span& span) const {
    if (isInline(span)) {
        return {reinterpret_cast<const char*>(&span), (span.length >> 24) & 0x7F};
    }
    return std::string_view(m_text).substr(span.offset, span.length);
}

bool Table::isBlank() const {
    return m_unused == m_text.size() && std::none_of(m_spans.begin(), m_spans.end(), isInline);
}

// Lays the spans out `storedCols` to a row.
void Table::widen(int storedCols) {
    std::vector<Span> spans(static_cast<size_t>(m_storedRows) * storedCols);
    for (int row = 0; row < m_storedRows; ++row) {
        std::copy_n(m_spans.begin() + static_cast<std::ptrdiff_t>(row) * m_storedCols, m_storedCols,
                    spans.begin() + static_cast<std::ptrdiff_t>(row) * storedCols);
    }
    m_spans = std::move(spans);
    m_storedCols = storedCols;
}

void Table::reserve(int cols, int rows, size_t textBytes) {
    if (cols > m_storedCols) {
        widen(cols);
    }
    if (rows > m_storedRows) {
        m_storedRows = rows;
        m_spans.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    m_text.reserve(m_text.size() + textBytes);
}

Table::Span& Table::storedSpan(int col, int row) {
    if (col >= m_storedCols) {
        // Room for the visible columns at once, so that a row written cell by cell widens once.
        widen(std::max(col + 1, m_colCount));
    }
    if (row >= m_storedRows) {
        // Rows come one by one as a file is read; the vector makes room for many at a time.
        m_storedRows = row + 1;
        m_spans.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    return m_spans[static_cast<size_t>(row) * m_storedCols + col];
}

void Table::forget(Span& span) {
    m_unused += bufferedLength(span);
    span = {};
}

// Rewrites the buffer with only the texts that cells point at.
void Table::compact() {
    // The texts lie scattered once rows have moved: blocks of spans are copied on threads of
    // their own, each text fetched a few spans ahead.
    constexpr size_t kAhead = 8;
    constexpr size_t kBlockSpans = 1 << 16;
    const size_t blocks = (m_spans.size() + kBlockSpans - 1) / kBlockSpans;
    std::vector<size_t> blockStarts(blocks + 1, 0);
    ParallelFor(blocks, [&](size_t block) {
        const size_t end = std::min(m_spans.size(), (block + 1) * kBlockSpans);
        for (size_t i = block * kBlockSpans; i < end; ++i) {
            blockStarts[block + 1] += bufferedLength(m_spans[i]);
        }
    });
    std::partial_sum(blockStarts.begin(), blockStarts.end(), blockStarts.begin());
    std::string text(blockStarts.back(), '\0');
    ParallelFor(blocks, [&](size_t block) {
        const size_t end = std::min(m_spans.size(), (block + 1) * kBlockSpans);
        size_t offset = blockStarts[block];
        for (size_t i = block * kBlockSpans; i < end; ++i) {
            if (i + kAhead < end && !isInline(m_spans[i + kAhead])) {
                __builtin_prefetch(m_text.data() + m_spans[i + kAhead].offset);
            }
            Span& span = m_spans[i];
            if (isInline(span)) {
                continue;
            }
            std::memcpy(text.data() + offset, m_text.data() + span.offset, span.length);
            span.offset = static_cast<uint32_t>(offset);
            offset += span.length;
        }
    });
    m_text = std::move(text);
    m_unused = 0;
}

namespace {
bool Within(std::string_view text, const char* begin, size_t size) {
    const std::less<const char*> before;
    return !text.empty() && !before(text.data(), begin) && before(text.data(), begin + size);
}
}  // namespace

bool Table::holds(std::string_view text) const {
    return Within(text, m_text.data(), m_text.size());
}

bool Table::holdsInline(std::string_view text) const {
    return Within(text, reinterpret_cast<const char*>(m_spans.data()), m_spans.size() * sizeof(Span));
}

void Table::makeRoom(size_t bytes) {
    if (m_unused >= kCompactionFloor && m_unused > m_text.size() / 2) {
        compact();
    }
    if (m_text.size() + bytes > std::numeric_limits<uint32_t>::max()) {
        throw Error("A table cannot hold more than 4 GiB of text");
    }
}

void Table::place(Span& span, std::string_view text) {
    span = {static_cast<uint32_t>(m_text.size()), static_cast<uint32_t>(text.size())};
    m_text.append(text);
}

void Table::setCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || (text.empty() && (col >= m_storedCols || row >= m_storedRows))) {
        return;
    }
    if (text.size() <= kInlineBytes) {
        // Taken before the spans may move.
        Span span;
        if (!text.empty()) {
            putInline(span, text);
        }
        Span& stored = storedSpan(col, row);
        forget(stored);
        stored = span;
        return;
    }
    if (holds(text)) {
        // The text would move with the buffer.
        setCell(col, row, std::string(text));
        return;
    }
    forget(storedSpan(col, row));
    makeRoom(text.size());
    place(m_spans[static_cast<size_t>(row) * m_storedCols + col], text);
}

void Table::setRowCells(int row, std::span<const std::string_view> cells) {
    if (row < 0 || cells.empty()) {
        return;
    }
    // A text of the table's own could move while the row is written.
    if (std::any_of(cells.begin(), cells.end(),
                    [this](std::string_view text) { return holds(text) || holdsInline(text); })) {
        for (size_t col = 0; col < cells.size(); ++col) {
            setCell(static_cast<int>(col), row, cells[col]);
        }
        return;
    }
    storedSpan(static_cast<int>(cells.size()) - 1, row);
    Span* spans = &m_spans[static_cast<size_t>(row) * m_storedCols];
    for (size_t col = 0; col < cells.size(); ++col) {
        const std::string_view text = cells[col];
        forget(spans[col]);
        if (text.empty()) {
            continue;
        }
        if (text.size() <= kInlineBytes) {
            putInline(spans[col], text);
        } else {
            makeRoom(text.size());
            place(spans[col], text);
        }
    }
}

void Table::reorderRows(const std::vector<int>& order, int colCount) {
    const int cols = std::min(colCount, m_storedCols);
    if (order.empty() || cols <= 0) {
        return;
    }
    if (static_cast<int>(order.size()) > m_storedRows) {
        m_storedRows = static_cast<int>(order.size());
        m_spans.resize(static_cast<size_t>(m_storedRows) * m_storedCols);
    }
    // Into a new layout, blocks of rows on threads of their own.
    constexpr size_t kBlockRows = 1 << 14;
    std::vector<Span> spans(m_spans.size());
    const size_t rowSpans = static_cast<size_t>(m_storedCols);
    ParallelFor((static_cast<size_t>(m_storedRows) + kBlockRows - 1) / kBlockRows, [&](size_t block) {
        const size_t end = std::min(static_cast<size_t>(m_storedRows), (block + 1) * kBlockRows);
        for (size_t row = block * kBlockRows; row < end; ++row) {
            const auto to = spans.begin() + static_cast<std::ptrdiff_t>(row * rowSpans);
            const auto own = m_spans.begin() + static_cast<std::ptrdiff_t>(row * rowSpans);
            std::copy_n(own, rowSpans, to);
            if (row < order.size()) {
                std::copy_n(
                    m_spans.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(order[row]) * rowSpans),
                    cols, to);
            }
        }
    });
    m_spans = std::move(spans);
    // Texts in row order again, so that reading the rows in turn reads the buffer in turn.
    compact();
}

void Table::takeCells(Table&& other) {
    m_colCount = other.m_colCount;
    m_rowCount = other.m_rowCount;
    m_storedCols = other.m_storedCols;
    m_storedRows = other.m_storedRows;
    m_spans = std::move(other.m_spans);
    m_text = std::move(other.m_text);
    m_unused = other.m_unused;
}

void Table::clearRow(int row) {
    if (row < 0 || row >= m_storedRows) {
        return;
    }
    for (int col = 0; col < m_storedCols; ++col) {
        forget(m_spans[static_cast<size_t>(row) * m_storedCols + col]);
    }
}

void Table::clearColumn(int col) {
    if (col < 0 || col >= m_storedCols) {
        return;
    }
    for (int row = 0; row < m_storedRows; ++row) {
        forget(m_spans[static_cast<size_t>(row) * m_storedCols + col]);
    }
}

void Table::clearAll() {
    m_spans.clear();
    m_storedCols = 0;
    m_storedRows = 0;
    m_text.clear();
    m_unused = 0;
}

int Table::colWidth(int col) const {
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : kDefaultColumnWidth;
}

void Table::setColWidth(int col, int width) {
    if (col < 0) {
        return;
    }
    if (col >= static_cast<int>(m_widths.size())) {
        m_widths.resize(col + 1, kDefaultColumnWidth);
    }
    m_widths[col] = width;
}

}  // namespace tallyforge
