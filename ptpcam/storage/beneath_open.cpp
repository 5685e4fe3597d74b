/*
 * Resolves a relative path one component at a time with openat, then opens the last component or
 * reads it as a link. The whole path is checked as text before anything is opened, and the walk
 * then holds each folder in a Descriptor that closes it once the next one is open. Failures come
 * back as an invalid Descriptor or as false, without saying which step failed.
 */
#include "ptpcam/storage/beneath_open.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace camdata {
namespace ptpcam {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The components of `relative`; false for an empty, "." or ".." one.
bool Split(const std::string &relative, std::vector<std::string> *parts)
{
    std::size_t at = 0;
    // The test is <= so that a trailing slash still yields an empty last component and is refused:
    // "a/" has size 2 and is looked at again at 2. A leading slash fails the same way, which rules
    // out absolute paths.
    while (at <= relative.size()) {
        const std::size_t slash = relative.find('/', at);
        const std::size_t end = slash == std::string::npos ? relative.size() : slash;
        std::string part = relative.substr(at, end - at);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        parts->push_back(std::move(part));
        at = end + 1;
    }
    return !parts->empty();
}

int OpenAt(int folder, const std::string &name, int flags)
{
    int fd = -1;
    do {
        fd = ::openat(folder, name.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder that holds the last component, opened by the walk; the
// component's name in *last.
Descriptor OpenParent(int root, const std::string &relative, std::string *last)
{
    std::vector<std::string> parts;
    if (!Split(relative, &parts)) {
        return Descriptor();
    }
    // Opening "." gives the walk a descriptor of its own, so closing it leaves the caller's root
    // open. For a single component this is already the folder returned.
    Descriptor folder(OpenAt(root, ".", kFolderFlags));
    for (std::size_t i = 0; i + 1 < parts.size() && folder.valid(); ++i) {
        // The child is opened before the assignment closes its parent.
        folder = Descriptor(OpenAt(folder.get(), parts[i], kFolderFlags));
    }
    *last = parts.back();
    return folder;
}

}  // namespace

Descriptor::~Descriptor()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Descriptor OpenRoot(const std::string &path)
{
    return Descriptor(OpenAt(AT_FDCWD, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

Descriptor OpenBeneath(int root, const std::string &relative)
{
    std::string last;
    const Descriptor folder = OpenParent(root, relative, &last);
    if (!folder.valid()) {
        return Descriptor();
    }
    return Descriptor(OpenAt(folder.get(), last, kFileFlags));
}

bool ReadLinkBeneath(int root, const std::string &relative, std::string *target)
{
    std::string last;
    const Descriptor folder = OpenParent(root, relative, &last);
    if (!folder.valid()) {
        return false;
    }
    std::vector<char> buffer(4096);
    const ssize_t got = ::readlinkat(folder.get(), last.c_str(), buffer.data(), buffer.size());
    // readlinkat cuts a long target without an error, so a full buffer counts as a failure; the
    // longest target accepted is 4095 bytes.
    if (got < 0 || static_cast<std::size_t>(got) >= buffer.size()) {
        return false;
    }
    target->assign(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

bool IdentityOf(int fd, FileIdentity *identity)
{
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        return false;
    }
    identity->device = static_cast<std::uint64_t>(info.st_dev);
    identity->inode = static_cast<std::uint64_t>(info.st_ino);
    identity->regular = S_ISREG(info.st_mode);
    identity->size = static_cast<std::uint64_t>(info.st_size);
    identity->changed_ns = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 +
                           static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
