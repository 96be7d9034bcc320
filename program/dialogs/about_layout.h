// The about box's layout as plain rules: every control sits in a cell of a
// grid four window borders wide and high, and the box grows from its texts.
// The widgets measure the texts (TextMeasure) and make the controls; all
// arithmetic is here, so it is tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// One control of the box: its cell in pixels (width and height include one
// grid step of spacing), its control number and its text (none: no text).
struct Cti {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    std::uint16_t id = 0;
    std::optional<std::string> text;
};

// The places of the controls in an Abm.
enum AboutCti : int {
    ctiIcon = 0,      // the icon's place; no control
    ctiProduct = 1,   // the product line, control 1001 once measured
    ctiNotice = 2,    // the line below it
    ctiMemoryName,    // "Arbeitsspeicher:"
    ctiMemory,        // "%ld KB frei"
    ctiResourcesName, // "Systemressourcen:"
    ctiResources,     // "%d%% frei"
    ctiButton,        // "&OK", control 1
    ctiCount
};

// Control numbers.
constexpr std::uint16_t kAboutButton = 1;  // the default push button; also IDOK
constexpr std::uint16_t kAboutCancel = 2;  // Esc, as IDCANCEL
constexpr std::uint16_t kAboutPush = 1000; // a further push button
constexpr std::uint16_t kAboutProduct = 1001;

// The layout of the whole box: the controls and the client area's size.
struct Abm {
    std::array<Cti, ctiCount> cti;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
};

// The layout grid: four border widths wide, four border heights high.
struct AboutGrid {
    int dx = 4;
    int dy = 4;
};
AboutGrid aboutGrid(int borderWidth, int borderHeight);

struct TextSize {
    int width = 0;
    int height = 0;
};

// A device context of the screen with a font selected: what the layout asks
// of the texts.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The size of `text` broken into lines at word boundaries to fit
    // `width` (tabs expanded, "&" shown as it is); nothing if it cannot be
    // measured.
    virtual std::optional<TextSize> calcRect(std::string_view text, int width) const = 0;
    // The width of `text` on one line.
    virtual int extent(std::string_view text) const = 0;
    // The font's character height (ascent plus descent).
    virtual int charHeight() const = 0;
};

// `value` rounded up to a multiple of `step`.
int roundUpToGrid(int value, int step);

// Measures `text` for `cti`, wrapped at half the screen's width: the cell
// is the text's size rounded up to the grid plus one grid step; the text is
// kept in the cell. False, with the cell as it was, when it cannot be
// measured.
bool FCalcSzCti(const TextMeasure& dc, const AboutGrid& grid, int screenWidth, Cti& cti,
                std::optional<std::string> text);

// Widens the box so that two columns hold `text` side by side: twice its
// width on the grid plus three grid steps.
void EnsureWidthAbm(Abm& abm, std::string_view text, const TextMeasure& dc, const AboutGrid& grid);

// What the box shows.
struct AboutContent {
    int iconWidth = 0; // 0: no icon place
    int iconHeight = 0;
    std::optional<std::string> product; // none: no product line
    std::optional<std::string> notice;
    std::string memory;    // "%ld KB frei", already formatted
    std::string resources; // "%d%% frei", already formatted
};

inline constexpr std::string_view kMemoryName = "Arbeitsspeicher:";
inline constexpr std::string_view kResourcesName = "Systemressourcen:";
inline constexpr std::string_view kOkText = "&OK";

// The box laid out on `grid`: the product line measured with `productDc`,
// everything else with `screenDc`, texts wrapped at half `screenWidth`.
Abm layoutAbout(const AboutContent& content, const AboutGrid& grid, int screenWidth,
                const TextMeasure& productDc, const TextMeasure& screenDc);

struct AboutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const AboutRect&) const = default;
};

// Where the box's outer frame of `width` x `height` goes: centred over the
// owner's frame (over the screen without an owner), then kept on `screen`.
AboutRect placeAbout(const std::optional<AboutRect>& owner, int width, int height,
                     const AboutRect& screen);

} // namespace zorvan
