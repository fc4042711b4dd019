// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tallyforge {

// No file larger than this is read.
inline constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;

// Why a file could not be read.
enum class ReadFailure {
    None,
    Missing,     // nothing at the path, or a folder on the way is missing
    NotRegular,  // a folder, a FIFO, a device or a socket
    TooLarge,    // over kMaxFileSize
    Unreadable,  // it could not be opened or read
};

// The bytes of a whole file, or why it could not be read.
struct FileBytes {
    std::string bytes;  // the file's when `failure` is None
    ReadFailure failure = ReadFailure::None;
    int error = 0;  // the errno of a Missing or Unreadable file

    // The failure as a message says it after the path: "does not exist", "is not a regular
    // file", "is larger than 1 GiB, too large to read" or "cannot be read (<reason>)".
    std::string failureText() const;
};

// Reads a regular file (after following links) of at most kMaxFileSize bytes. Anything else is
// never opened for reading, so a FIFO cannot block and a device cannot fill the memory. Never
// throws: every failure is in the result.
FileBytes ReadRegularFile(const std::string& path);

// Calls `line` with each line of a text file (read as ReadRegularFile reads it, a block at a
// time), in file order: the text between line ends (CR LF, LF or CR), bytes unchanged, valid
// until it returns. A last line without a line end counts when it is not empty. An Error that
// `line` throws names the place "<path>:<line number>". Throws Error "Cannot open file
// "<path>". <reason>" when nothing is there or it cannot be read, "<path> is not a regular
// file" or "<path> is larger than 1 GiB, too large to read"; a file that cannot be read to its
// end throws after the lines before.
void ForEachLine(const std::string& path, const std::function<void(std::string_view)>& line);

// A run of a file's bytes, from `begin` up to `end`: by default the whole file.
struct ByteRange {
    std::uintmax_t begin = 0;
    std::uintmax_t end = UINTMAX_MAX;
};

// ForEachLine over the bytes of `range`, which begins a line, except that an Error `line`
// throws names no place: a range does not know the number of its first line.
void ForEachLineOfRange(const std::string& path, ByteRange range,
                        const std::function<void(std::string_view)>& line);

// Where to cut the file into up to `pieces` runs of whole lines of near equal size: the
// offset of each run's first byte, 0 first, every other one just after an LF. Fewer when the
// lines are long, one when the file cannot be looked at (reading it then says why).
std::vector<std::uintmax_t> LineStarts(const std::string& path, size_t pieces);

// The names of the files in `folder` ending in ".txt" (in any letter case), in byte order;
// none when the folder does not exist. `error`, when given, gets why the folder could not be
// read to its end.
std::vector<std::string> FindTextFiles(const std::string& folder, std::error_code* error = nullptr);

}  // namespace tallyforge
