/*
 * Turns each row of a 1-bit picture into runs of like pixels, links runs that touch from one row
 * to the next in a union-find, and sums each linked set into a bounding box and a pixel count.
 * Both entry points take the same path: collect the runs, join them, gather the parts. The joining
 * and the gathering rely on raster order, and the gathering also on the part numbers that the
 * joining writes into the runs.
 */
#include "run_components.h"

#include "row_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace zorvan {

namespace detect {
namespace {

// The pixels are from up to, not including, to; part is the index of the set's first run, valid
// only in the list that was last joined.
struct Run {
    int from, to, y, part;
};

int rootOf(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i)
        i = parent[static_cast<std::size_t>(i)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
}

} // namespace

namespace {

// The runs of each row, in raster order, and whole rows one after another.
std::vector<Run> runsOf(PIX* pix, bool inverted) {
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), wpl = pixGetWpl(pix);
    const Word* data = pixGetData(pix);
    std::vector<Run> runs;
    std::vector<Word> flipped(static_cast<std::size_t>(wpl));
    for (int y = 0; y < height; ++y) {
        const Word* row = data + static_cast<std::size_t>(y) * wpl;
        if (inverted) {
            // This sets the pad bits too, but forEachRun masks what lies past the width, so no run
            // ends beyond the page.
            for (int i = 0; i < wpl; ++i)
                flipped[static_cast<std::size_t>(i)] = ~row[i];
            row = flipped.data();
        }
        forEachRun(row, width, [&](int x, int end) { runs.push_back({x, end, y, 0}); });
    }
    return runs;
}

// Each run's part joined with those of the runs of the row above that it
// touches; `parent` the union-find over the runs' indices.
std::vector<int> joined(std::vector<Run>& runs, bool eight) {
    std::vector<int> parent(runs.size());
    std::iota(parent.begin(), parent.end(), 0);
    const int reach = eight ? 1 : 0;
    std::size_t above = 0, aboveEnd = 0, i = 0;
    while (i < runs.size()) {
        const int y = runs[i].y;
        // The previous row's runs, if that row is the one right above.
        if (aboveEnd == 0 || runs[aboveEnd - 1].y != y - 1)
            above = aboveEnd = i;
        std::size_t a = above;
        const std::size_t first = i;
        for (; i < runs.size() && runs[i].y == y; ++i) {
            const Run& r = runs[i];
            // With runs 2 to 5 above and 5 to 8 here, 5 + 1 <= 5 fails and they touch at a corner;
            // without the reach, 5 <= 5 skips the upper one. Skipped runs end too far left for the
            // rest of this row as well.
            while (a < aboveEnd && runs[a].to + reach <= r.from)
                ++a;
            for (std::size_t b = a; b < aboveEnd && runs[b].from < r.to + reach; ++b) {
                const int p = rootOf(parent, static_cast<int>(b)),
                          q = rootOf(parent, static_cast<int>(i));
                // The smaller root wins, so a root is its set's earliest run.
                if (p != q)
                    parent[static_cast<std::size_t>(std::max(p, q))] = std::min(p, q);
            }
        }
        above = first;
        aboveEnd = i;
    }
    for (std::size_t k = 0; k < runs.size(); ++k)
        runs[k].part = rootOf(parent, static_cast<int>(k));
    return parent;
}

std::vector<Component> partsOf(const std::vector<Run>& runs) {
    // The smallest id of a part is its first run, in raster order.
    std::vector<int> index(runs.size(), -1);
    std::vector<Component> parts;
    std::vector<int> right, bottom;
    for (const Run& r : runs) {
        int& at = index[static_cast<std::size_t>(r.part)];
        if (at < 0) {
            at = static_cast<int>(parts.size());
            parts.push_back({r.from, r.y, 0, 0, 0});
            right.push_back(r.to);
            bottom.push_back(r.y + 1);
        }
        Component& c = parts[static_cast<std::size_t>(at)];
        c.x = std::min(c.x, r.from);
        right[static_cast<std::size_t>(at)] = std::max(right[static_cast<std::size_t>(at)], r.to);
        // Rows only go down, so the latest run gives the bottom; left and right need comparing.
        bottom[static_cast<std::size_t>(at)] = r.y + 1;
        c.pixels += r.to - r.from;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].w = right[i] - parts[i].x;
        parts[i].h = bottom[i] - parts[i].y;
    }
    return parts;
}

} // namespace

std::vector<Component> componentsOf(PIX* pix, bool eight) {
    std::vector<Run> runs = runsOf(pix, false);
    joined(runs, eight);
    return partsOf(runs);
}

Holes holesOf(PIX* pix) {
    const int width = pixGetWidth(pix), height = pixGetHeight(pix);
    std::vector<Run> white = runsOf(pix, true);
    joined(white, true);
    // The paper: the white that reaches the page's edge, corners included.
    std::vector<char> paper(white.size(), 0);
    for (const Run& r : white)
        if (r.y == 0 || r.y == height - 1 || r.from == 0 || r.to == width)
            paper[static_cast<std::size_t>(r.part)] = 1;
    std::vector<Run> enclosed;
    for (const Run& r : white)
        if (!paper[static_cast<std::size_t>(r.part)])
            enclosed.push_back(r);
    Holes holes;
    holes.white.reset(pixCreate(width, height, 1));
    Word* data = pixGetData(holes.white.get());
    const int wpl = pixGetWpl(holes.white.get());
    for (const Run& r : enclosed)
        setRange(data + static_cast<std::size_t>(r.y) * wpl, r.from, r.to);
    // Joined afresh because the part numbers still index the longer white list, and because holes
    // that meet only at a corner are separate parts here.
    joined(enclosed, false);
    holes.parts = partsOf(enclosed);
    return holes;
}

} // namespace detect

} // namespace zorvan
