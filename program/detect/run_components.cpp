#include "run_components.h"

#include "row_runs.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>

namespace zorvan {

namespace detect {
namespace {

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

std::vector<Component> componentsOf(PIX* pix, bool eight) {
    const int width = pixGetWidth(pix), height = pixGetHeight(pix), wpl = pixGetWpl(pix);
    const Word* data = pixGetData(pix);
    std::vector<Run> runs;
    std::vector<int> parent;
    std::size_t above = 0, aboveEnd = 0; // the previous row's runs
    const int reach = eight ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        const Word* row = data + static_cast<std::size_t>(y) * wpl;
        const std::size_t first = runs.size();
        std::size_t a = above;
        forEachRun(row, width, [&](int x, int end) {
            const int id = static_cast<int>(parent.size());
            parent.push_back(id);
            runs.push_back({x, end, y, id});
            // Runs above that overlap this one (or touch it at a corner).
            while (a < aboveEnd && runs[a].to + reach <= x)
                ++a;
            for (std::size_t b = a; b < aboveEnd && runs[b].from < end + reach; ++b) {
                const int p = rootOf(parent, runs[b].part), q = rootOf(parent, id);
                if (p != q)
                    parent[static_cast<std::size_t>(std::max(p, q))] = std::min(p, q);
            }
        });
        above = first;
        aboveEnd = runs.size();
    }
    // The smallest id of a part is its first run, in raster order.
    std::vector<int> index(parent.size(), -1);
    std::vector<Component> parts;
    std::vector<int> right, bottom;
    for (const Run& r : runs) {
        const int root = rootOf(parent, r.part);
        int& at = index[static_cast<std::size_t>(root)];
        if (at < 0) {
            at = static_cast<int>(parts.size());
            parts.push_back({r.from, r.y, 0, 0, 0});
            right.push_back(r.to);
            bottom.push_back(r.y + 1);
        }
        Component& c = parts[static_cast<std::size_t>(at)];
        c.x = std::min(c.x, r.from);
        right[static_cast<std::size_t>(at)] = std::max(right[static_cast<std::size_t>(at)], r.to);
        bottom[static_cast<std::size_t>(at)] = r.y + 1;
        c.pixels += r.to - r.from;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i].w = right[i] - parts[i].x;
        parts[i].h = bottom[i] - parts[i].y;
    }
    return parts;
}

} // namespace detect

} // namespace zorvan
