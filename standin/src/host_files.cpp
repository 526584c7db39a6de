// The file operations of the settings that are the same on every system,
// over the host part's primitives (host_system.h).
#include <standin/host_system.h>

#include <cerrno>
#include <cstring>

namespace standin {

namespace {

// A settings file larger than this is not a settings file.
constexpr size_t kLargestFile = 64 * 1024;

} // namespace

std::string DefaultSettingsPath(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/kastellon/settings.ini";
    if (home && home[0])
        return std::string(home) + "/.config/kastellon/settings.ini";
    return "";
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
    std::FILE* file = host::OpenRegularFile(path.c_str(), error);
    if (!file)
        return false;
    text->clear();
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, got);
        if (text->size() > kLargestFile) {
            *error = "larger than " + std::to_string(kLargestFile / 1024) + " KiB";
            std::fclose(file);
            return false;
        }
    }
    const bool failed = std::ferror(file);
    if (failed)
        *error = std::strerror(errno);
    std::fclose(file);
    return !failed;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, std::string* error) {
    return host::WriteInPlace(path, text, error);
}

} // namespace standin
