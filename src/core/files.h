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

// "-" stands for the standard output wherever a file to save is named.
inline constexpr std::string_view kStandardOutput = "-";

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
// "<what> <path>: <reason>", the message of a failed save that says what failed, where and why,
// with the path as a message quotes a text (its Excerpt), so that a path of any length stays
// readable.
std::string SaveFailureText(std::string_view what, std::string_view path, std::string_view reason);
// The failure that SaveFailureText gives for `what` and `path`.
SaveFailure SaveFailureOf(std::string what, std::string path);

// Writes `text` to `path` durably: into a uniquely named temporary file in the same folder
// (a Temporary, which the stop signals remove), flushed to disk, then renamed over `path`, and
// the folder flushed after the rename. A failure never leaves a half-written or emptied file,
// nor the temporary file. An existing file keeps its owner, group and mode as far as the saver
// may set them; one that cannot be written is not replaced. A link is followed and the file it
// leads to replaced in its own folder. A FIFO, a character device or a descriptor such as
// /dev/stdout is written in place, with no temporary file; a folder or anything else is
// refused. "-", and a target written in place that is the standard output, go through the
// standard output's own descriptor, so that a regular file there holds the output alone
// (unless it was opened to append). The temporary file's name holds the process id, and every
// save removes from its folder the temporary files, of any name, that killed runs left. Throws
// Error with `failure` of the reason when anything fails.
void SaveFileAtomically(const std::string& path, std::string_view text, const SaveFailure& failure);
// Text made piece by piece: hands each piece, in order, to the sink it is given.
using TextPieces = std::function<void(const std::function<void(std::string_view)>& sink)>;
// The same for text made piece by piece; what `produce` throws fails the save. A target written
// in place takes the pieces as they come.
void SaveFileAtomically(const std::string& path, const TextPieces& produce, const SaveFailure& failure);

// The same for a writer that makes the file itself: `write` writes the temporary path it is
// given and returns false (or throws) when it failed. For a target written in place, the
// writer writes a file in memory (memfd_create(2), gone with the process whatever ends it)
// whose bytes then go to the target.
void ReplaceFileAtomically(const std::string& path, const std::function<bool(const std::string&)>& write,
                           const SaveFailure& failure);

// Which file a path names, its links followed by the kernel; "-" names the standard output's.
// Nothing when nothing is there.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// The path that a save of `path` writes once links are followed as a save follows them, made
// absolute and clean; also for a path at which nothing is yet.
std::string PathWithLinksFollowed(const std::string& path);

// The folder in which a save of `path` replaces a file (its links followed); nothing when the
// save writes in place.
std::optional<std::string> FolderOfSave(const std::string& path);

// Advisory locks (flock) on the folders that a run saves into, held while the object lives,
// so that two runs never mix their outputs: a second run waits for the first, after `waiting`
// was told which folder it waits for. A folder that cannot be opened is not locked. With
// `pause`, the wait tries the lock again after each call, so that a window can go on handling
// its events meanwhile; without it the wait blocks.
class OutputLock {
public:
    OutputLock(const std::vector<std::string>& folders,
               const std::function<void(const std::string&)>& waiting,
               const std::function<void()>& pause = nullptr);
    ~OutputLock();
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

private:
    std::vector<int> m_fds;
};

}  // namespace tallyforge
