// The host's yields: where a program that shares its thread with a page
// hands the thread back while it loads.
#pragma once

namespace standin {

class HostYields {
  public:
    virtual ~HostYields() = default;

    // A picture or sound file is about to be read, or the next part of a
    // large one. A host that shares its thread with a page lets the page run
    // now and then while the program loads its files, so that the page stays
    // responsive.
    virtual void loadingFile() {}
};

} // namespace standin
