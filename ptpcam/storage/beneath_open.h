// Opening what lies beneath a folder without following a symbolic link on
// the way: every folder on the path is opened from its parent's descriptor
// with O_NOFOLLOW | O_DIRECTORY, and the last component with O_NOFOLLOW. A
// folder swapped for a link while the camera runs then leads nowhere
// instead of outside the folder it serves.
#ifndef CAMDATA_PTPCAM_STORAGE_BENEATH_OPEN_H
#define CAMDATA_PTPCAM_STORAGE_BENEATH_OPEN_H

#include <cstdint>
#include <string>

namespace camdata {
namespace ptpcam {

// A descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Which file a descriptor names, and what it is now.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool regular = false;
    std::uint64_t size = 0;
    // The inode's change time, in nanoseconds since 1970: a file deleted
    // and made again may get the same inode number, never an older change
    // time (to the file system's clock's tick).
    std::int64_t changed_ns = 0;
};

// The folder `path` opened to look beneath (it may be reached through
// links: it is the one the camera was told to serve).
Descriptor OpenRoot(const std::string &path);

// `relative` ('/'-separated, no "." or ".." and no empty component) beneath
// `root`, read-only, no link followed anywhere on the way; invalid when any
// component is a link, missing or not a folder where one is needed. The
// file is opened with O_NONBLOCK, so that a pipe does not hold the open.
Descriptor OpenBeneath(int root, const std::string &relative);

// What a listed link beneath `root` says now; false when it is no longer a
// link (or its folder is reached through one).
bool ReadLinkBeneath(int root, const std::string &relative, std::string *target);

// False when `fd` cannot be examined.
bool IdentityOf(int fd, FileIdentity *identity);

}  // namespace ptpcam
}  // namespace camdata

#endif  // CAMDATA_PTPCAM_STORAGE_BENEATH_OPEN_H
