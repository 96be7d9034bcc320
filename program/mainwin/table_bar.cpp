/*
 * Steps through the data sets of one table while the bar is shown. start() takes the sets over and
 * shows the first, the buttons move on through step(), and finish() drops the sets and hides the
 * bar. While sets are held, current_ is a valid index into them. Both callbacks may be unset.
 */
#include "table_bar.h"

#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

constexpr std::size_t kLabelChars = 127;

QString tableText(unsigned id) {
    return platform::toQString(loadString(id, kLabelChars));
}

} // namespace

TableBar::TableBar(QWidget* parent)
    : QToolBar(parent), previous_(new QPushButton(tableText(kMsgTableBarPrevious), this)),
      next_(new QPushButton(tableText(kMsgTableBarNext), this)),
      close_(new QPushButton(tableText(kMsgTableBarClose), this)), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("tableBar"));
    setMovable(false);
    setFloatable(false);
    addWidget(previous_);
    addWidget(next_);
    addWidget(label_);
    addSeparator();
    addWidget(close_);
    connect(previous_, &QPushButton::clicked, this, [this] { step(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { step(1); });
    connect(close_, &QPushButton::clicked, this, [this] { finish(); });
    hide();
}

bool TableBar::start(const std::string& name, std::vector<DataSet> sets) {
    // Ending the old table first means an empty new one leaves the bar hidden with no sets. The
    // first set is shown without asking mayReplace.
    finish();
    if (sets.empty())
        return false;
    name_ = name;
    sets_ = std::move(sets);
    current_ = 0;
    if (showSet)
        showSet(sets_.front());
    refresh();
    show();
    next_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TableBar::finish() {
    sets_.clear();
    current_ = 0;
    hide();
}

bool TableBar::step(int delta) {
    // The range is checked before mayReplace, so no prompt appears at either end: with 3 sets and
    // current_ 2, step(1) gives target 3 and returns false.
    const int target = current_ + delta;
    if (!active() || target < 0 || target >= count())
        return false;
    if (mayReplace && !mayReplace())
        return false;
    current_ = target;
    if (showSet)
        showSet(sets_[static_cast<std::size_t>(current_)]);
    refresh();
    return true;
}

void TableBar::refresh() {
    if (!active())
        return;
    const DataSet& set = sets_[static_cast<std::size_t>(current_)];
    label_->setText(platform::toQString(platform::formatText(
        loadString(kMsgTableBarShown, kLabelChars),
        {name_, static_cast<long>(set.row), current_ + 1, count()}, kLabelChars)));
    // A single set disables both buttons.
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ + 1 < count());
}

} // namespace zorvan
