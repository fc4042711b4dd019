// SPDX-License-Identifier: MIT
#pragma once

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

// The text of a results page's data block: base64 of deflated JSON.
inline std::string DataBlockText(const std::string& page) {
    const std::string opening = "<script type=\"application/octet-stream\" id=\"report-data\">";
    const size_t begin = page.find(opening);
    EXPECT_NE(begin, std::string::npos);
    const size_t from = begin + opening.size();
    return page.substr(from, page.find("</script>", from) - from);
}

// The JSON of a results page's data block.
inline std::string DataBlock(const std::string& page) {
    return Inflated(FromBase64(DataBlockText(page)));
}

// The part of a results page that shows without a script.
inline std::string Core(const std::string& page) {
    const size_t begin = page.find("<body>");
    return page.substr(begin, page.find("<script", begin) - begin);
}

}  // namespace tallyforge::testing
