#include "stroke_runs.h"

#include "row_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace zorvan {

namespace detect {
namespace {

struct Run {
    int from, to;
};

// One row: its runs joined across short breaks, the long ones kept.
void keepLongRuns(const Word* in, Word* out, int width, const StrokeShape& shape) {
    // Far enough left of the row that no run is joined to it.
    Run joined{0, -(1 << 29)};
    auto keep = [&] {
        if (joined.to - joined.from >= shape.shortest)
            setRange(out, joined.from, joined.to);
    };
    forEachRun(in, width, [&](int x, int end) {
        // A closing with `gap` pixels fills breaks up to gap - 1 wide.
        if (x - joined.to <= shape.gap - 1) {
            joined.to = end;
            return;
        }
        keep();
        joined = {x, end};
    });
    keep();
}

// Every row the AND (or the OR) of itself and the rows from it to
// `reach` - 1 below (`down`) or above; rows past the page count as
// `outside`.
void combine(Word* rows, int wpl, int height, int reach, bool both, bool outside, bool down) {
    // Doubling: after each round a row covers twice as many. Each row takes
    // from one the round has not reached yet.
    for (int covered = 1; covered < reach;) {
        const int add = std::min(covered, reach - covered);
        for (int k = 0; k < height; ++k) {
            const int y = down ? k : height - 1 - k;
            const int from = down ? y + add : y - add;
            Word* row = rows + static_cast<std::size_t>(y) * wpl;
            if (from >= 0 && from < height) {
                const Word* other = rows + static_cast<std::size_t>(from) * wpl;
                if (both)
                    for (int i = 0; i < wpl; ++i)
                        row[i] &= other[i];
                else
                    for (int i = 0; i < wpl; ++i)
                        row[i] |= other[i];
            } else if (both && !outside) {
                std::fill(row, row + wpl, 0);
            } else if (!both && outside) {
                std::fill(row, row + wpl, ~Word{0});
            }
        }
        covered += add;
    }
}

// Rows moved down by `by` (up when negative), `fill` coming in.
void shiftRows(Word* begin, int wpl, int height, int by, Word fill) {
    if (by == 0)
        return;
    Word* end = begin + static_cast<std::size_t>(wpl) * height;
    const std::size_t n = static_cast<std::size_t>(std::min(std::abs(by), height)) * wpl;
    if (by > 0) {
        std::copy_backward(begin, end - n, end);
        std::fill(begin, begin + n, fill);
    } else {
        std::copy(begin + n, end, begin);
        std::fill(end - n, end, fill);
    }
}

// Each pixel the AND (erosion) or the OR (dilation) of the `size` rows
// centred on it, rows past the page counting as `outside`.
void upright(Word* rows, int wpl, int height, int size, bool erode, bool outside) {
    combine(rows, wpl, height, size, erode, outside, true);
    shiftRows(rows, wpl, height, size / 2, outside ? ~Word{0} : 0);
}

// Each row's runs moved out (in, when negative) by `by` at either end.
PixPtr runsMoved(PIX* ink, int by) {
    const int width = pixGetWidth(ink), height = pixGetHeight(ink), wpl = pixGetWpl(ink);
    PixPtr out(pixCreate(width, height, 1));
    const Word* data = pixGetData(ink);
    Word* to = pixGetData(out.get());
    for (int y = 0; y < height; ++y) {
        const Word* in = data + static_cast<std::size_t>(y) * wpl;
        Word* row = to + static_cast<std::size_t>(y) * wpl;
        forEachRun(in, width, [&](int x, int end) {
            const int from = std::max(0, x - by), until = std::min(width, end + by);
            if (from < until)
                setRange(row, from, until);
        });
    }
    return out;
}

PixPtr uprightOf(PIX* ink, int size, bool erode) {
    PixPtr out(pixCopy(nullptr, ink));
    upright(pixGetData(out.get()), pixGetWpl(out.get()), pixGetHeight(out.get()), size, erode,
            false);
    return out;
}

} // namespace

PixPtr doubled(PIX* half, int width, int height) {
    PixPtr out(pixCreate(width, height, 1));
    const int wpl = pixGetWpl(out.get()), halfWpl = pixGetWpl(half);
    const int halfHeight = pixGetHeight(half);
    const Word* from = pixGetData(half);
    Word* to = pixGetData(out.get());
    for (int y = 0; y < height && y / 2 < halfHeight; ++y) {
        const Word* in = from + static_cast<std::size_t>(y / 2) * halfWpl;
        Word* row = to + static_cast<std::size_t>(y) * wpl;
        // The second of a pair of rows is the first again.
        if (y & 1) {
            std::copy(row - wpl, row, row);
            continue;
        }
        for (int i = 0; i < wpl && i / 2 < halfWpl; ++i) {
            if (in[i / 2] == 0)
                continue; // most of the page
            // Sixteen pixels spread to every other bit, then each doubled.
            Word v = (i & 1) ? (in[i / 2] & 0xffffu) : (in[i / 2] >> 16);
            v = (v | (v << 8)) & 0x00ff00ffu;
            v = (v | (v << 4)) & 0x0f0f0f0fu;
            v = (v | (v << 2)) & 0x33333333u;
            v = (v | (v << 1)) & 0x55555555u;
            row[i] = v | (v << 1);
        }
    }
    pixSetPadBits(out.get(), 0);
    return out;
}

PixPtr widened(PIX* ink, int size) {
    return runsMoved(ink, size / 2);
}

PixPtr narrowed(PIX* ink, int size) {
    return runsMoved(ink, -(size / 2));
}

PixPtr heightened(PIX* ink, int size) {
    return uprightOf(ink, size, false);
}

PixPtr lowered(PIX* ink, int size) {
    return uprightOf(ink, size, true);
}

PixPtr horizontalStrokes(PIX* ink, const StrokeShape& shape) {
    const int width = pixGetWidth(ink), height = pixGetHeight(ink), wpl = pixGetWpl(ink);
    PixPtr out(pixCreate(width, height, 1));
    const Word* data = pixGetData(ink);
    Word* to = pixGetData(out.get());
    std::vector<Word> row(static_cast<std::size_t>(wpl));
    for (int y = 0; y < height; ++y) {
        // The row thickened: a turned hairline's steps become one run.
        std::fill(row.begin(), row.end(), 0);
        for (int dy = std::max(0, y - shape.step); dy <= std::min(height - 1, y + shape.step);
             ++dy) {
            const Word* from = data + static_cast<std::size_t>(dy) * wpl;
            for (int i = 0; i < wpl; ++i)
                row[static_cast<std::size_t>(i)] |= from[i];
        }
        keepLongRuns(row.data(), to + static_cast<std::size_t>(y) * wpl, width, shape);
    }
    return out;
}

PixPtr verticalStrokes(PIX* ink, const StrokeShape& shape) {
    const int width = pixGetWidth(ink), height = pixGetHeight(ink), wpl = pixGetWpl(ink);
    const Word* data = pixGetData(ink);
    PixPtr out(pixCreate(width, height, 1));
    Word* rows = pixGetData(out.get());
    // Each row thickened sideways by `step` pixels either way.
    for (int y = 0; y < height; ++y) {
        const Word* in = data + static_cast<std::size_t>(y) * wpl;
        Word* row = rows + static_cast<std::size_t>(y) * wpl;
        for (int i = 0; i < wpl; ++i) {
            Word w = in[i];
            const Word prev = i > 0 ? in[i - 1] : 0, next = i + 1 < wpl ? in[i + 1] : 0;
            for (int s = 1; s <= shape.step; ++s)
                w |= (in[i] >> s) | (prev << (kBits - s)) | (in[i] << s) | (next >> (kBits - s));
            row[i] = w;
        }
    }
    // Closed across breaks, then opened with the shortest stroke. Neither
    // depends on where the element's centre lies, so the element reaches
    // down in the first step of each and up in the second, and no row needs
    // moving. A stroke that runs off the page is not worn there.
    combine(rows, wpl, height, shape.gap, false, false, true);
    combine(rows, wpl, height, shape.gap, true, true, false);
    combine(rows, wpl, height, shape.shortest, true, false, true);
    combine(rows, wpl, height, shape.shortest, false, false, false);
    pixSetPadBits(out.get(), 0);
    return out;
}

} // namespace detect

} // namespace zorvan
