#include "pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace standin {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

void FillPixels(uint16_t* target, int targetPitch, const PixelRect& area, uint16_t colour) {
    if (area.empty())
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        uint16_t* row = target + static_cast<ptrdiff_t>(y) * targetPitch;
        std::fill(row + area.left, row + area.right, colour);
    }
}

namespace {

// One source row (already picked) into one target row: `columns` holds the
// source column of every visible target column.
void KeyedRow(uint16_t* out, const uint16_t* in, int count, uint16_t keyLow, uint16_t keyHigh) {
    for (int i = 0; i < count; ++i) {
        uint16_t pixel = in[i];
        if (pixel < keyLow || pixel > keyHigh)
            out[i] = pixel;
    }
}

void KeyedRowMapped(uint16_t* out, const uint16_t* in, const int* columns, int count,
                    uint16_t keyLow, uint16_t keyHigh) {
    for (int i = 0; i < count; ++i) {
        uint16_t pixel = in[columns[i]];
        if (pixel < keyLow || pixel > keyHigh)
            out[i] = pixel;
    }
}

void OpaqueRowMapped(uint16_t* out, const uint16_t* in, const int* columns, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = in[columns[i]];
}

} // namespace

void DrawPixels(const StretchJob& job) {
    const PixelRect& place = job.place;
    const PixelRect& visible = job.visible;
    if (visible.empty() || place.empty() || job.sourceWidth <= 0 || job.sourceHeight <= 0)
        return;
    const int placeWidth = place.width();
    const int placeHeight = place.height();
    const int count = visible.width();
    const bool sameWidth = placeWidth == job.sourceWidth;

    // Source column of every visible target column, when the width changes.
    std::vector<int> columns;
    if (!sameWidth) {
        columns.resize(count);
        for (int i = 0; i < count; ++i)
            columns[i] = static_cast<int>(static_cast<int64_t>(visible.left + i - place.left) *
                                          job.sourceWidth / placeWidth);
    }
    const int firstColumn = visible.left - place.left; // used when the width is kept

    for (int y = visible.top; y < visible.bottom; ++y) {
        int sourceRow =
            static_cast<int>(static_cast<int64_t>(y - place.top) * job.sourceHeight / placeHeight);
        const uint16_t* in = job.source + static_cast<ptrdiff_t>(sourceRow) * job.sourcePitch;
        uint16_t* out = job.target + static_cast<ptrdiff_t>(y) * job.targetPitch + visible.left;
        if (sameWidth) {
            if (job.keyed)
                KeyedRow(out, in + firstColumn, count, job.keyLow, job.keyHigh);
            else
                std::memcpy(out, in + firstColumn, sizeof(uint16_t) * count);
        } else if (job.keyed) {
            KeyedRowMapped(out, in, columns.data(), count, job.keyLow, job.keyHigh);
        } else {
            OpaqueRowMapped(out, in, columns.data(), count);
        }
    }
}

} // namespace standin
