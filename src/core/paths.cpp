// SPDX-License-Identifier: MIT
#include "core/paths.h"

#include <cerrno>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace tallyforge {

// Builds and splits path text, and works out which file a path leads to. FollowLinks walks a chain
// of links one hop at a time, asks MayFollow before each hop, and reports a refused link or a loop
// in the result's error field instead of throwing. PathWithLinksFollowed builds on that walk,
// while IdentityOfFile leaves the links to the kernel.
std::string JoinPath(std::string_view folder, std::string_view fileName) {
    std::string path(folder);
    path += kPathSeparator;
    path += fileName;
    return path;
}

std::string FileNamePart(std::string_view path) {
    const auto slash = path.find_last_of(kPathSeparator);
    // A path without a separator is its own file name; one that ends in a separator gives an empty
    // name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::filesystem::path FolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

namespace {

// A chain of 39 links still resolves; once a 40th is followed, the walk ends with ELOOP without
// looking at where it led.
constexpr int kMaxLinks = 40;

// A link in a sticky folder that others may write to (such as /tmp) is followed only when it
// is ours or the folder owner's, as the kernel's rule for opening through links has it: else
// another user's link could make a save replace any file that we may write.
bool MayFollow(const std::string& link, const struct stat& linkStatus) {
    struct stat folder {};
    // A folder whose owner and mode can't be read counts as a refusal.
    if (::stat(FolderOf(link).c_str(), &folder) != 0) {
        return false;
    }
    const bool sharedSticky = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !sharedSticky || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

}  // namespace

FollowedPath FollowLinks(std::string path) {
    FollowedPath followed{std::move(path)};
    followed.throughProc = followed.path.rfind("/proc/", 0) == 0;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat status {};
        if (::lstat(followed.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            // A path at which nothing is yet also ends the walk here, without an error.
            return followed;
        }
        if (!MayFollow(followed.path, status)) {
            followed.error = EACCES;
            return followed;
        }
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(followed.path, error);
        if (error) {
            return followed;
        }
        // A link /data/a with the target "b" leads to /data/b, whatever the working folder is.
        followed.path = target.is_absolute() ? target.string() : (FolderOf(followed.path) / target).string();
        // Once set, the flag stays set even if a later link leads out of /proc.
        followed.throughProc = followed.throughProc || followed.path.rfind("/proc/", 0) == 0;
    }
    followed.error = ELOOP;
    return followed;
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat status {};
    const int found =
        path == kStandardOutput ? ::fstat(STDOUT_FILENO, &status) : ::stat(path.c_str(), &status);
    if (found != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::string PathWithLinksFollowed(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(FollowLinks(path).path, error);
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal().string();
}

}  // namespace tallyforge
