// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tallyforge {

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

// The folder in which a save of `path` replaces a file (its links followed); nothing when the
// save writes in place.
std::optional<std::string> FolderOfSave(const std::string& path);

}  // namespace tallyforge
