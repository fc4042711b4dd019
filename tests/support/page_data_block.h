// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tallyforge::testing {

// The bytes of base64 text; an empty string when it is not base64.
inline std::string FromBase64(std::string_view text) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t group = 0;
    int bits = 0;
    for (const char c : text.substr(0, text.find_last_not_of('=') + 1)) {
        const size_t digit = kDigits.find(c);
        if (digit == std::string_view::npos) {
            ADD_FAILURE() << "Not base64: " << c;
            return {};
        }
        group = (group << 6) | static_cast<uint32_t>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xff);
        }
    }
    return bytes;
}

// Raw deflate data inflated.
inline std::string Inflated(const std::string& deflated) {
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    std::string text;
    int result = Z_OK;
    while (result == Z_OK) {
        char piece[65536];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(piece, sizeof piece - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END) << "The data block is not whole deflate data";
    inflateEnd(&stream);
    return text;
}

// One column of the page's data at `at`, as the JSON {"n": [integers or null]} or {"t": [indexes]};
// `at` moves past it.
inline std::string ColumnJson(std::string_view data, size_t& at, size_t rows) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(data.at(i)); };
    const unsigned kind = byte(at);
    const unsigned width = byte(at + 1);
    std::string json = kind & 2 ? "{\"t\":[" : "{\"n\":[";
    uint64_t origin = 0;
    for (unsigned i = 0; i < 8; ++i) {
        origin |= uint64_t{byte(at + 2 + i)} << (8 * i);
    }
    const auto fromZigZag = [](uint64_t zigZag) {
        return (zigZag & 1) != 0 ? -static_cast<long long>(zigZag / 2) - 1
                                 : static_cast<long long>(zigZag / 2);
    };
    long long previous = fromZigZag(origin);
    at += 10;
    for (size_t row = 0; row < rows; ++row) {
        uint64_t code = 0;
        for (unsigned plane = 0; plane < width; ++plane) {
            code |= uint64_t{byte(at + plane * rows + row)} << (8 * plane);
        }
        json += row == 0 ? "" : ",";
        if (code == 0) {
            json += "null";
            continue;
        }
        const long long value = previous + fromZigZag(code - 1);
        json += std::to_string(value);
        if ((kind & 1) != 0) {
            previous = value;
        }
    }
    at += width * rows;
    return json + "]}";
}

// The page's data (see WritePageData) as one JSON document: its head with each table's number of
// columns replaced by the columns.
inline std::string DataJson(std::string_view data) {
    if (data.size() < 4) {
        ADD_FAILURE() << "No head";
        return {};
    }
    size_t headLength = 0;
    for (size_t i = 0; i < 4; ++i) {
        headLength |= size_t{static_cast<unsigned char>(data[data.size() - 4 + i])} << (8 * i);
    }
    const size_t columnsEnd = data.size() - 4 - headLength;
    const std::string head(data.substr(columnsEnd, headLength));
    size_t at = 0;
    std::string json;
    size_t copied = 0;
    // Texts are JSON strings whose quotes are escaped, so a key is found only where it is one.
    for (size_t rows = head.find("\"rows\":"); rows != std::string::npos;
         rows = head.find("\"rows\":", rows + 1)) {
        const size_t comma = head.find(',', rows);
        const size_t rowCount = std::stoul(head.substr(rows + 7, comma - rows - 7));
        const std::string key = ",\"columns\":";
        EXPECT_EQ(head.compare(comma, key.size(), key), 0) << head.substr(rows, 40);
        const size_t count = comma + key.size();
        const size_t end = head.find(',', count);
        json += head.substr(copied, count - copied) + "[";
        for (size_t column = 0, columns = std::stoul(head.substr(count, end - count)); column < columns;
             ++column) {
            if (column > 0) {
                json += ',';
            }
            json += ColumnJson(data, at, rowCount);
        }
        json += "]";
        copied = end;
    }
    EXPECT_EQ(at, columnsEnd) << "every byte before the head is a column's";
    return json + head.substr(copied);
}

// The text of a results page's data block: base64 of deflated bytes.
inline std::string DataBlockText(const std::string& page) {
    const std::string opening = "<script type=\"application/octet-stream\" id=\"report-data\">";
    const size_t begin = page.find(opening);
    EXPECT_NE(begin, std::string::npos);
    const size_t from = begin + opening.size();
    return page.substr(from, page.find("</script>", from) - from);
}

// The data of a results page's data block as JSON (DataJson).
inline std::string DataBlock(const std::string& page) {
    return DataJson(Inflated(FromBase64(DataBlockText(page))));
}

// The part of a results page that shows without a script.
inline std::string Core(const std::string& page) {
    const size_t begin = page.find("<body>");
    return page.substr(begin, page.find("<script", begin) - begin);
}

}  // namespace tallyforge::testing
