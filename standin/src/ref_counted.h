// The reference counting every stand-in object shares: made with one
// reference, deleted when the last one is released.
#pragma once

#include <windows.h>

namespace standin {

template <class Interface> class RefCounted : public Interface {
  public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

  private:
    ULONG references_ = 1;
};

} // namespace standin
