// The message box service: the modal boxes the game shows with MessageBox.
#pragma once

#include <string>

namespace standin {

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;

    // A modal message box; returns when the player closes it.
    virtual void messageBox(const std::string& text, const std::string& caption) = 0;
};

} // namespace standin
