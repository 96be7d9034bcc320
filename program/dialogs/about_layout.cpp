/*
 * Turns measured texts into the cells, the client size and the screen position of the box.
 * layoutAbout works from the top down: icon, product line and notice fix a first width and height,
 * then EnsureWidthAbm widens the box for the memory and resources texts. Only after that are the
 * columns and the button placed, since they depend on the final width. placeAbout is a separate
 * step that takes the outer size, frame included.
 */
#include "about_layout.h"

#include <algorithm>

namespace zorvan {

namespace {

// Keeps the low 16 bits, so coordinates have to stay within 32767; 32768 would come out as -32768.
std::int16_t s16(int value) {
    return static_cast<std::int16_t>(value);
}

int roundDownToGrid(int value, int step) {
    return value / step * step;
}

int right(const Cti& cti) {
    return cti.x + cti.cx;
}

int bottom(const Cti& cti) {
    return cti.y + cti.cy;
}

} // namespace

// The floor of one border keeps both steps at 4 or more, so no division by a step meets zero.
AboutGrid aboutGrid(int borderWidth, int borderHeight) {
    return {4 * std::max(1, borderWidth), 4 * std::max(1, borderHeight)};
}

// Multiples stay as they are: with step 4, 32 gives 32 and 33 gives 36. Negative values count as
// 0.
int roundUpToGrid(int value, int step) {
    return (std::max(0, value) + step - 1) / step * step;
}

bool FCalcSzCti(const TextMeasure& dc, const AboutGrid& grid, int screenWidth, Cti& cti,
                std::optional<std::string> text) {
    const std::optional<TextSize> size = dc.calcRect(text.value_or(""), screenWidth / 2);
    if (!size)
        return false;
    cti.cx = s16(roundUpToGrid(size->width, grid.dx) + grid.dx);
    cti.cy = s16(roundUpToGrid(size->height, grid.dy) + grid.dy);
    cti.text = std::move(text);
    return true;
}

void EnsureWidthAbm(Abm& abm, std::string_view text, const TextMeasure& dc, const AboutGrid& grid) {
    // An extent of 101 on a grid of 4 gives 104 * 2 + 12 = 220, which leaves columns of 108: the
    // text and one step of spacing.
    const int width = roundUpToGrid(dc.extent(text), grid.dx) * 2 + 3 * grid.dx;
    abm.cx = s16(std::max<int>(abm.cx, width));
}

Abm layoutAbout(const AboutContent& content, const AboutGrid& grid, int screenWidth,
                const TextMeasure& productDc, const TextMeasure& screenDc) {
    Abm abm;
    int width = grid.dx;
    int height = grid.dy;

    Cti& icon = abm.cti[ctiIcon];
    icon.x = s16(grid.dx);
    icon.y = s16(grid.dy);
    if (content.iconWidth > 0 && content.iconHeight > 0) {
        icon.cx = s16(roundUpToGrid(content.iconWidth, grid.dx) + grid.dx);
        icon.cy = s16(roundUpToGrid(content.iconHeight, grid.dy) + grid.dy);
        width += icon.cx;
        height += icon.cy;
    }

    Cti& product = abm.cti[ctiProduct];
    product.x = s16(right(icon));
    product.y = s16(grid.dy);
    // If this fails, the cell keeps zero size, number 0 and no text, so FCreateCti makes no
    // control for it.
    if (content.product && FCalcSzCti(productDc, grid, screenWidth, product, content.product)) {
        width = right(product);
        height = std::max<int>(height, product.cy);
        product.id = kAboutProduct;
    }

    // The notice's bottom, not its height, counts: the box always reaches
    // below the product line, with or without a notice.
    Cti& notice = abm.cti[ctiNotice];
    notice.x = product.x;
    notice.y = s16(bottom(product));
    // Measuring comes first in the condition, so the notice's cell is filled even when it is too
    // narrow to widen the box. Both cells start at the same x, so comparing cx is enough.
    if (content.notice && FCalcSzCti(screenDc, grid, screenWidth, notice, content.notice) &&
        notice.cx > product.cx)
        width = right(notice);
    height = std::max(height, bottom(notice));

    abm.cx = s16(width);
    for (const std::string_view text : {kMemoryName, std::string_view(content.memory),
                                        kResourcesName, std::string_view(content.resources)})
        EnsureWidthAbm(abm, text, screenDc, grid);
    // Two columns of whole grid steps between a grid step on either side.
    if ((abm.cx - grid.dx) / grid.dx % 2 != 0)
        abm.cx = s16(abm.cx + grid.dx);

    const int line = roundUpToGrid(screenDc.charHeight(), grid.dy);
    // The even step count makes this a whole number of steps: a width of 224 has 55 steps after
    // the margin, grows to 228 and gives 112.
    const int column = (abm.cx - grid.dx) / 2;
    const std::array<std::pair<AboutCti, std::string_view>, 4> rows = {{
        {ctiMemoryName, kMemoryName},
        {ctiMemory, content.memory},
        {ctiResourcesName, kResourcesName},
        {ctiResources, content.resources},
    }};
    int y = height + grid.dy;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Cti& cti = abm.cti[rows[i].first];
        if (i == 2)
            y += line + grid.dy;
        cti.x = s16(grid.dx + (i % 2 == 0 ? 0 : column));
        cti.y = s16(y);
        cti.cx = s16(column);
        cti.cy = s16(line + grid.dy);
        cti.text = std::string(rows[i].second);
    }
    height = bottom(abm.cti[ctiResources]);

    // The button's cell on the grid: its height and place rounded to whole
    // grid steps.
    Cti& button = abm.cti[ctiButton];
    button.cx = s16(column);
    // With a width of 220 and a column of 108, 54 is rounded down to 52.
    button.x = s16(roundDownToGrid((abm.cx - button.cx - grid.dx) / 2, grid.dx));
    button.y = s16(height);
    button.cy = s16(roundUpToGrid(line * 3 / 2, grid.dy) + grid.dy);
    button.id = kAboutButton;
    button.text = std::string(kOkText);
    abm.cy = s16(height + button.cy);
    return abm;
}

AboutRect placeAbout(const std::optional<AboutRect>& owner, int width, int height,
                     const AboutRect& screen) {
    // A box wider than its owner gets a negative offset and overhangs both sides alike: 220 over
    // 100 starts 60 to the left.
    const AboutRect over = owner.value_or(screen);
    AboutRect box{over.x + (over.width - width) / 2, over.y + (over.height - height) / 2, width,
                  height};
    // Back onto the screen: first the far edges, then the near ones, so a
    // box larger than the screen keeps its title bar reachable.
    box.x = std::max(std::min(box.x, screen.x + screen.width - width), screen.x);
    box.y = std::max(std::min(box.y, screen.y + screen.height - height), screen.y);
    return box;
}

} // namespace zorvan
