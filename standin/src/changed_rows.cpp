/*
 * Compares each frame's rows with stored copies of earlier ones and marks those that differ. Call
 * resize first, then compare, then keep the changed rows while the frame is still readable, since
 * keep copies through the pointer compare stored.
 */
#include <standin/changed_rows.h>

#include <cstring>

namespace standin {

void ChangedRows::resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    keptPitch_ = (size_t(width_) + 31) & ~size_t(31);
    kept_.assign(keptPitch_ * size_t(height_) + 32, 0);
    // Half the bytes up to the next 64-byte boundary, counted in 16-bit pixels: an address 16 past
    // a boundary gives 48 / 2 = 24. At most 31, within the 32 spare pixels.
    keptOffset_ = (64 - reinterpret_cast<uintptr_t>(kept_.data()) % 64) % 64 / 2;
    state_.assign(size_t(height_), kChanged);
    frame_ = nullptr;
    valid_ = false;
}

bool ChangedRows::compare(const uint16_t* pixels, int pitch) {
    frame_ = pixels;
    framePitch_ = pitch;
    const size_t rowBytes = size_t(width_) * sizeof(uint16_t);
    bool any = false;
    for (int y = 0; y < height_; ++y) {
        const bool differs =
            !valid_ || std::memcmp(pixels + size_t(y) * size_t(pitch), keptRow(y), rowBytes) != 0;
        state_[size_t(y)] = differs ? kChanged : kSame;
        any = any || differs;
    }
    valid_ = true;
    return any;
}

void ChangedRows::keep(int row) {
    if (uint16_t* into = keepInto(row))
        std::memcpy(into, frame_ + size_t(row) * size_t(framePitch_),
                    size_t(width_) * sizeof(uint16_t));
}

uint16_t* ChangedRows::keepInto(int row) {
    if (state_[size_t(row)] != kChanged)
        return nullptr;
    state_[size_t(row)] = kKept;
    return keptRow(row);
}

void ChangedRows::keepAll() {
    for (int y = 0; y < height_; ++y)
        keep(y);
}

} // namespace standin
