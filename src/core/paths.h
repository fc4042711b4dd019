// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallyforge {

inline constexpr char kPathSeparator = '/';

// "-" stands for the standard output wherever a file to save is named.
inline constexpr std::string_view kStandardOutput = "-";

// Folder text, separator, file name; the folder text has no closing separator.
std::string JoinPath(std::string_view folder, std::string_view fileName);

// The part after the last folder separator.
std::string FileNamePart(std::string_view path);

// The folder part of `path`, "." when it has none.
std::filesystem::path FolderOf(const std::string& path);

// What a path names once its links are followed.
struct FollowedPath {
    std::string path;
    bool throughProc = false;  // a link led into /proc, as /dev/stdout does
    int error = 0;             // ELOOP for a loop of links, EACCES for a link not to follow
};

// Follows the links at `path`, each relative link read from the folder of the link.
FollowedPath FollowLinks(std::string path);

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

}  // namespace tallyforge
