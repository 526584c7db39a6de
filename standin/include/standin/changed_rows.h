// Which rows of an RGB565 frame differ from the frame before, found by
// comparing it row by row with a copy of the rows kept last time. Every
// place that shows frames and redoes only what changed (the desktop's
// scaler, the renderer's texture, the page's canvas) finds the rows this way.
//
// A changed row is kept for the next comparison only when its user says so
// (keep, or keepInto to write it there itself), so that the copy is made
// while the row is in the cache anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace standin {

// A band of rows, [top, bottom): the rows one frame changed, as every place
// that shows frames hands them on (the scaler's target rows, the texture's
// and the canvas's rows).
struct RowBand {
    int top = 0, bottom = 0;
    bool empty() const { return bottom <= top; }
    // Widens the band to hold `row`.
    void add(int row) {
        if (empty()) {
            top = row;
            bottom = row + 1;
            return;
        }
        top = row < top ? row : top;
        bottom = row + 1 > bottom ? row + 1 : bottom;
    }
};

class ChangedRows {
  public:
    ChangedRows() = default;
    // Movable, not copyable: the kept rows' alignment is that of their memory.
    ChangedRows(ChangedRows&&) = default;
    ChangedRows& operator=(ChangedRows&&) = default;
    ChangedRows(const ChangedRows&) = delete;
    ChangedRows& operator=(const ChangedRows&) = delete;

    // Sets the frame's size; the next frame counts as changed in every row.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // The next frame counts as changed in every row (what was shown is gone).
    void forget() { valid_ = false; }

    // Compares a frame of the set size (pitch in pixels) with the kept one;
    // true when any row differs. The frame must stay in place until its
    // changed rows are kept.
    bool compare(const uint16_t* pixels, int pitch);

    // Whether `row` of the frame compared last differs from the kept one.
    bool changed(int row) const { return state_[size_t(row)] != kSame; }
    // The rows from the first to the last that differ (empty when none does).
    RowBand band() const {
        RowBand rows;
        for (int row = 0; row < height_; ++row)
            if (changed(row))
                rows.add(row);
        return rows;
    }

    // Keeps `row` of the frame compared last, if it changed and is not kept yet.
    void keep(int row);

    // Where a changed row not kept yet is to be written by the caller (and
    // counts as kept from now on); null when there is nothing to keep.
    uint16_t* keepInto(int row);

    // Keeps every changed row not kept yet; the frame may go then.
    void keepAll();

  private:
    uint16_t* keptRow(int row) { return kept_.data() + keptOffset_ + size_t(row) * keptPitch_; }

    int width_ = 0, height_ = 0;
    // The kept rows start on 64-byte boundaries, so that they can be written
    // past the cache.
    std::vector<uint16_t> kept_;
    size_t keptOffset_ = 0, keptPitch_ = 0;
    const uint16_t* frame_ = nullptr; // the frame compared last
    int framePitch_ = 0;
    // Per row of the frame compared last: the same as the kept one, changed,
    // or changed and kept already.
    enum : uint8_t { kSame, kChanged, kKept };
    std::vector<uint8_t> state_;
    bool valid_ = false;
};

} // namespace standin
