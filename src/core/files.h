#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tallyforge {

inline constexpr char kPathSeparator = '/';

// Folder text, separator, file name; the folder text has no closing separator.
std::string JoinPath(std::string_view folder, std::string_view fileName);

// The part after the last folder separator.
std::string FileNamePart(std::string_view path);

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

// The names of the files in `folder` ending in ".txt" (in any letter case), in byte order;
// none when the folder does not exist. `error`, when given, gets why the folder could not be
// read to its end.
std::vector<std::string> FindTextFiles(const std::string& folder, std::error_code* error = nullptr);

// Builds the message of a failed save from the reason it failed.
using SaveFailure = std::function<std::string(const std::string& reason)>;
// A failure message that names no reason.
SaveFailure FixedFailure(std::string message);

// Writes `text` to `path` durably: into a uniquely named temporary file in the same folder,
// flushed to disk, then renamed over `path`, and the folder flushed after the rename. A
// failure never leaves a half-written or emptied file, nor the temporary file. An existing
// file keeps its permissions; one that cannot be written is not replaced. A link is followed
// and the file it leads to replaced in its own folder. A FIFO, a character device or a
// descriptor such as /dev/stdout is written in place, with no temporary file; a folder or
// anything else is refused. The temporary file's name holds the process id, so that the next
// save of the file removes what a killed run left. Throws Error with `failure` of the reason
// when anything fails.
void SaveFileAtomically(const std::string& path, std::string_view text, const SaveFailure& failure);
// Text made piece by piece: hands each piece, in order, to the sink it is given.
using TextPieces = std::function<void(const std::function<void(std::string_view)>& sink)>;
// The same for text made piece by piece; what `produce` throws fails the save. A target written
// in place takes the pieces as they come.
void SaveFileAtomically(const std::string& path, const TextPieces& produce, const SaveFailure& failure);

// The same for a writer that makes the file itself: `write` writes the temporary path it is
// given and returns false (or throws) when it failed. For a target written in place, the
// writer writes a private file in the temporary folder whose bytes then go to the target.
void ReplaceFileAtomically(const std::string& path, const std::function<bool(const std::string&)>& write,
                           const SaveFailure& failure);

// The folder in which a save of `path` replaces a file (its links followed); nothing when the
// save writes in place.
std::optional<std::string> FolderOfSave(const std::string& path);

// Advisory locks (flock) on the folders that a run saves into, held while the object lives,
// so that two runs never mix their outputs: a second run waits for the first, after `waiting`
// was told which folder it waits for. A folder that cannot be opened is not locked.
class OutputLock {
public:
    OutputLock(const std::vector<std::string>& folders,
               const std::function<void(const std::string&)>& waiting);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    std::vector<int> m_fds;
};

}  // namespace tallyforge
