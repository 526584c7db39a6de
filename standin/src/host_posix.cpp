// The host part for Linux and other POSIX systems, and for the browser
// (host_system.h).
#include <standin/host_system.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace standin::host {

namespace {

// All of `size` bytes written to `fd`; false when the system stopped short
// (errno says why).
bool WriteAll(int fd, const char* data, size_t size) {
    // write may take fewer bytes than asked, so the loop resumes where it stopped: of 10 bytes
    // with 6 taken, the next call passes data + 6 and 4.
    size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so one is supplied for the caller's message.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

} // namespace

// The caller owns the returned stream and closes it; error may be null here.
std::FILE* OpenRegularFile(const char* path, std::string* error) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the type check below
    // could refuse it.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (error)
            *error = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    // The check is on the open descriptor, so the file examined is the one that gets read, even if
    // the path is replaced meanwhile.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = "not a file";
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "rb");
    if (!file) {
        if (error)
            *error = std::strerror(errno);
        // fdopen takes over the descriptor only on success.
        close(descriptor);
    }
    return file;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileMissing(const std::string& path) {
    struct stat info;
    // A path that cannot be examined for another reason, such as EACCES, does not count as
    // missing.
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

namespace {

// Creates `folder` and the folders above it that are missing (private to
// the user, as configuration folders are).
bool MakeFolders(const std::string& folder, std::string* error) {
    if (folder.empty())
        return true;
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        return true;
    const size_t slash = folder.find_last_of('/');
    // Parents come first: for /a/b/c with only /a present, the call for /a/b makes b, then this
    // one makes c. A slash at position 0 ends the climb, as the root needs no making.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash), error))
        return false;
    // EEXIST is accepted because another process may make the folder after the stat above.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

bool WriteInPlace(const std::string& linkOrPath, const std::string& text, std::string* error) {
    // A settings file kept elsewhere through a symbolic link (as dotfile
    // managers do) is rewritten where it is, and the link stays.
    std::string path = linkOrPath;
    struct stat link;
    // lstat looks at the link itself, where stat would report its target.
    if (lstat(linkOrPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        // Given nullptr, realpath allocates the result, hence the free below. A link whose target
        // is gone fails here.
        char* target = realpath(linkOrPath.c_str(), nullptr);
        if (!target) {
            *error = "cannot follow " + linkOrPath + ": " + std::strerror(errno);
            return false;
        }
        path = target;
        std::free(target);
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!MakeFolders(folder, error))
        return false;
    // The temporary file stands in the target's folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    // mkstemp writes the chosen name over the X's, so temporary then names the real file.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        *error = "cannot write in " + (folder.empty() ? std::string(".") : folder) + ": " +
                 std::strerror(errno);
        return false;
    }
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old;
    // mkstemp creates the file with mode 0600. The mask drops the file type bits: 0100640 becomes
    // 0640.
    fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // The data is flushed to disk before the rename, so that a crash does not leave the settings'
    // name on unwritten contents.
    const bool complete = WriteAll(fd, text.data(), text.size()) && fsync(fd) == 0;
    // Kept because close may overwrite errno.
    const int savedErrno = errno;
    // close comes first so that it runs even after a failed write; the rename happens only once
    // both have succeeded. Until then the old file is untouched.
    if (close(fd) != 0 || !complete || rename(temporary.c_str(), path.c_str()) != 0) {
        *error = "cannot write " + path + ": " + std::strerror(complete ? errno : savedErrno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool WriteNewFile(const std::string& path, const void* data, size_t size, bool* taken,
                  std::string* error) {
    *taken = false;
    // O_EXCL makes the test for an existing file and the creation one step, so an existing file is
    // not overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        *taken = errno == EEXIST;
        *error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool complete = WriteAll(fd, static_cast<const char*>(data), size);
    const int savedErrno = errno;
    if (close(fd) != 0 || !complete) {
        *error = "cannot write " + path + ": " + std::strerror(complete ? errno : savedErrno);
        // The partial file was created by this call, so removing it loses nobody else's data.
        unlink(path.c_str());
        return false;
    }
    return true;
}

std::string UserSettingsPath() {
    return DefaultSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ChangeFolder(const std::string& path) {
    return chdir(path.c_str()) == 0;
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

int SilenceStandardError() {
    // Text still buffered goes to the old destination before the switch.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Standard error is redirected only if it can be restored later; otherwise it stays as it was.
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    // The result goes to RestoreStandardError, which closes it and ignores the -1 of a failed dup.
    return saved;
}

void RestoreStandardError(int saved) {
    if (saved < 0)
        return;
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

namespace {

// A signal handler receives no context pointer, so the flag to set is found through this global.
std::atomic<bool>* closeTarget = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
constexpr int kCloseSignals[2] = {SIGTERM, SIGINT};
struct sigaction savedHandlers[2];
bool installedHandlers[2] = {false, false};

extern "C" void AskClose(int) {
    if (closeTarget)
        *closeTarget = true;
}

} // namespace

// The flag must outlive this object. The saved handlers are shared globals, so one object at a
// time may exist.
CloseRequests::CloseRequests(std::atomic<bool>& asked) {
    asked = false;
    // Set before the handlers are installed, so a signal arriving at once is recorded.
    closeTarget = &asked;
    struct sigaction caught {};
    caught.sa_handler = AskClose;
    sigemptyset(&caught.sa_mask);
    // System calls interrupted by these signals are resumed where possible instead of failing with
    // EINTR.
    caught.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        installedHandlers[i] = sigaction(kCloseSignals[i], &caught, &savedHandlers[i]) == 0;
}

CloseRequests::~CloseRequests() {
    for (int i = 0; i < 2; ++i)
        if (installedHandlers[i])
            sigaction(kCloseSignals[i], &savedHandlers[i], nullptr);
    // Cleared only after the old handlers are back, so that a signal during the restoring still
    // reaches the flag.
    closeTarget = nullptr;
}

// A program on these systems always has its standard output and error
// where it was started.
MessageOutput::MessageOutput(std::string caption) : caption_(std::move(caption)) {}

MessageOutput::~MessageOutput() = default;

int MessageOutput::finish(int status) {
    finished_ = true;
    return status;
}

} // namespace standin::host
