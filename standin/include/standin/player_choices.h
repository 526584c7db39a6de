// What the player chose below the game that the stand-in's own interfaces
// act on, whatever the device: the loudness the sound output is mixed at,
// and files opened in place of others (a picture the player chose). Set
// from the settings (and by a device's loudness keys) before and while the
// game runs; read by the parts that use them (DirectSound's output and the
// picture loader).
#pragma once

#include <string>

namespace standin {

// 0 silence .. 100 as mixed (the default); it may change while sound plays
// (the audio thread reads it).
void SetLoudness(int percent);
int Loudness();

// A file the stand-in opens in place of `name`, for the same name the game
// asks for; "" goes back to the file itself.
void ReplaceFile(const std::string& name, const std::string& with);
// The file to open for `name`: its replacement, or the name.
std::string FileFor(const char* name);

} // namespace standin
