// A log of the message-queue calls the program makes, for tests of the main
// loop: "PeekMessage", "GetMessage 0x0010", "DispatchMessage 0x0010", ...
#pragma once

#include <string>
#include <vector>

namespace standin {

void TraceMessages(std::vector<std::string>* log); // null stops

} // namespace standin
