/*
 * Keeps two settings for the program: the loudness, atomic so that threads can share it, and the
 * file names to use in place of others.
 */
#include <standin/player_choices.h>

#include <atomic>
#include <map>

namespace standin {

namespace {

std::atomic<int> loudness{100};
// Set and read on the game's thread only.
std::map<std::string, std::string> replacements;

} // namespace

void SetLoudness(int percent) {
    loudness = percent;
}

int Loudness() {
    return loudness;
}

void ReplaceFile(const std::string& name, const std::string& with) {
    if (with.empty())
        replacements.erase(name);
    else
        replacements[name] = with;
}

// A name without a replacement comes back unchanged.
std::string FileFor(const char* name) {
    auto found = replacements.find(name);
    return found == replacements.end() ? std::string(name) : found->second;
}

} // namespace standin
