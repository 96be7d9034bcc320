/*
 * Builds the font dialog and keeps its controls in step. The constructor lays out the widgets, has
 * buildLists fill them from its copy of the record, and connects the signals only afterwards, so
 * filling sets off no handlers. From then on a new family rebuilds the style list and a new size
 * moves the size list's row; these and the other changes end in showChoice, which enables OK and
 * redraws the sample. chosenFont and chosenColor read the answer from the controls, and
 * runFontDialog copies it to the caller's record only after OK.
 */
#include "qt_font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialog_seam.h"
#include "font_choice.h"
#include "qt_color.h"
#include "qt_font.h"
#include "qt_text.h"

namespace platform {
namespace {

constexpr int kDefaultResolution = 96;
constexpr int kFamilyRole = Qt::UserRole; // the family Qt draws a listed face with
constexpr int kStyleRole = Qt::UserRole;
// The roles can share one number because they belong to items of different controls. This one has
// to be Qt::UserRole: QComboBox::addItem stores its user data there.
constexpr int kColorRole = Qt::UserRole;

QIcon swatch(ColorRef color) {
    QPixmap pixmap(24, 12);
    pixmap.fill(qColorOf(color));
    return QIcon(pixmap);
}

// The buddy receives the focus when the label's marked letter is pressed with Alt. The label has
// no parent yet; the layout it is added to gives it one.
QLabel* labelFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

FontDialog::FontDialog(const ChooseFontRecord& record, QWidget* parent)
    : QDialog(parent), record_(record) {
    // Point sizes and pixels are converted through this resolution, so a zero or negative value is
    // replaced before the validator and the size list use it.
    if (record_.device.logPixelsY <= 0)
        record_.device.logPixelsY = kDefaultResolution;
    setWindowTitle(QStringLiteral("Schriftart"));
    setObjectName(QStringLiteral("fontDialog"));

    families_ = new QListWidget;
    families_->setObjectName(QStringLiteral("familyList"));
    styles_ = new QListWidget;
    styles_->setObjectName(QStringLiteral("styleList"));
    size_ = new QLineEdit;
    size_->setObjectName(QStringLiteral("sizeEdit"));
    // The validator still lets unfinished text stand, such as an empty field, so typedPoints asks
    // it again before a size counts.
    size_->setValidator(new QIntValidator(1, maxFontPoints(record_.device.logPixelsY), size_));
    sizes_ = new QListWidget;
    sizes_->setObjectName(QStringLiteral("sizeList"));
    strikeOut_ = new QCheckBox(QStringLiteral("&Durchgestrichen"));
    strikeOut_->setObjectName(QStringLiteral("strikeOutBox"));
    underline_ = new QCheckBox(QStringLiteral("&Unterstrichen"));
    underline_->setObjectName(QStringLiteral("underlineBox"));
    colors_ = new QComboBox;
    colors_->setObjectName(QStringLiteral("colorBox"));
    sample_ = new QLabel(QStringLiteral("AaBbYyZz"));
    sample_->setObjectName(QStringLiteral("sample"));
    sample_->setAlignment(Qt::AlignCenter);
    // A large size is cut at the box, as the classic sample was.
    sample_->setFixedSize(220, 64);

    auto* sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(size_);
    sizeColumn->addWidget(sizes_);

    auto* effects = new QGroupBox(QStringLiteral("Darstellung"));
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut_);
    effectsLayout->addWidget(underline_);
    effectsLayout->addWidget(labelFor(QStringLiteral("&Farbe:"), colors_));
    effectsLayout->addWidget(colors_);
    // Hidden controls are still filled and read, so without CF_EFFECTS the record's strike-out,
    // underline and colour come back unchanged.
    effects->setVisible(record_.flags & CF_EFFECTS);

    auto* sampleBox = new QGroupBox(QStringLiteral("Muster"));
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample_);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (record_.flags & CF_SHOWHELP) {
        QPushButton* help =
            buttons->addButton(QStringLiteral("&Hilfe"), QDialogButtonBox::HelpRole);
        help->setObjectName(QStringLiteral("helpButton"));
        QWidget* owner = record_.owner;
        connect(help, &QPushButton::clicked, this, [owner] { requestDialogHelp(owner); });
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor(QStringLiteral("Schrift&art:"), families_), 0, 0);
    grid->addWidget(labelFor(QStringLiteral("Schrift&schnitt:"), styles_), 0, 1);
    grid->addWidget(labelFor(QStringLiteral("&Gr\u00f6\u00dfe:"), size_), 0, 2);
    grid->addWidget(families_, 1, 0);
    grid->addWidget(styles_, 1, 1);
    grid->addLayout(sizeColumn, 1, 2);
    grid->addWidget(effects, 2, 0);
    grid->addWidget(sampleBox, 2, 1, 1, 2);
    grid->addWidget(buttons, 0, 3, 3, 1);

    buildLists();
    connect(families_, &QListWidget::currentRowChanged, this, [this] { showFamilyStyles(); });
    // This also fires while showFamilyStyles clears and refills the list; showChoice copes with a
    // moment without a style.
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { showChoice(); });
    // Picking a size only writes the text; the text change then runs sizeTyped. Row -1 means no
    // row and leaves the typed text alone.
    connect(sizes_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            size_->setText(sizes_->item(row)->text());
    });
    connect(size_, &QLineEdit::textChanged, this, [this] { sizeTyped(); });
    connect(strikeOut_, &QCheckBox::toggled, this, [this] { showChoice(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { showChoice(); });
    connect(colors_, &QComboBox::currentIndexChanged, this, [this] { showChoice(); });
    families_->setFocus();
    // During buildLists showChoice ran with the size field still empty and stopped early. This
    // call sets the size row, the OK button and the sample for the starting values.
    sizeTyped();
}

void FontDialog::buildLists() {
    const FontChoice start = fontChoiceOf(record_.logFont, record_.device.logPixelsY);

    const QString face = toQString(start.face);
    QStringList names = scalableFamilies();
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, families_);
        item->setData(kFamilyRole, name);
    }
    // A face that is not installed (Arial, with its metric twin in its
    // place) stays the face: it is listed as it is, drawn as Qt resolves it.
    int row = static_cast<int>(names.indexOf(face, 0));
    // An exact match is preferred; only without one does a name that differs in upper and lower
    // case count.
    for (int i = 0; row < 0 && i < names.size(); ++i)
        if (names[i].compare(face, Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0 && !face.isEmpty()) {
        // The face goes before the first name that does not sort below it, ignoring case: "Beta"
        // among "Alpha" and "Gamma" gets row 1.
        row = 0;
        while (row < names.size() && names[row].compare(face, Qt::CaseInsensitive) < 0)
            ++row;
        // Made without a list, because passing one would append the item at the end; insertItem
        // puts it at its row and takes ownership. Its text keeps the asked name, while the role
        // holds the family Qt resolves it to, under which styles and pitch are looked up.
        auto* item = new QListWidgetItem(face);
        item->setData(kFamilyRole, QFontInfo(QFont(face)).family());
        families_->insertItem(row, item);
    }
    // An empty face leaves the row at -1: no family is current and the style list stays empty.
    families_->setCurrentRow(row);
    showFamilyStyles();
    // showFamilyStyles has settled on Regular or the first style; the record's own style replaces
    // that if the family has it.
    for (int i = 0; i < styles_->count(); ++i)
        if (styles_->item(i)->data(kStyleRole).toInt() == static_cast<int>(start.style))
            styles_->setCurrentRow(i);

    for (int points : standardFontSizes(maxFontPoints(record_.device.logPixelsY)))
        sizes_->addItem(QString::number(points));
    if (start.points > 0)
        size_->setText(QString::number(start.points));

    strikeOut_->setChecked(start.strikeOut);
    underline_->setChecked(start.underline);
    int colorRow = -1;
    for (const BasicColor& basic : kBasicColors) {
        // Taken before the colour is added, the count is the row it is about to get.
        if (basic.color == record_.color)
            colorRow = colors_->count();
        colors_->addItem(swatch(basic.color), toQString(basic.name), QVariant(basic.color));
    }
    // A colour of the user's own stays what it is until another is chosen.
    if (colorRow < 0) {
        colorRow = colors_->count();
        colors_->addItem(swatch(record_.color), toQString(kCustomColorName),
                         QVariant(record_.color));
    }
    colors_->setCurrentIndex(colorRow);
}

void FontDialog::showFamilyStyles() {
    const QListWidgetItem* family = families_->currentItem();
    // Read before the list is cleared, so the style carries over to the next family: Bold stays
    // Bold where the family has it.
    const int previous = styles_->currentItem() ? styles_->currentItem()->data(kStyleRole).toInt()
                                                : static_cast<int>(FontStyle::Regular);
    styles_->clear();
    if (family) {
        for (FontStyle style : fontStylesOf(family->data(kFamilyRole).toString())) {
            auto* item = new QListWidgetItem(fontStyleName(style), styles_);
            item->setData(kStyleRole, static_cast<int>(style));
            if (static_cast<int>(style) == previous)
                styles_->setCurrentItem(item);
        }
        // A family without the previous style starts at its first one.
        if (!styles_->currentItem())
            styles_->setCurrentRow(0);
    }
    showChoice();
}

void FontDialog::sizeTyped() {
    // Without the block, a new row would write its text back into the field while the user is
    // typing there.
    const QSignalBlocker quiet(sizes_);
    // Only the whole text counts: "1" on the way to "12" must not pick 10. A size that is not
    // listed leaves no row selected but is still valid.
    const auto found = sizes_->findItems(size_->text(), Qt::MatchExactly);
    if (found.isEmpty())
        sizes_->setCurrentRow(-1);
    else
        sizes_->setCurrentItem(found.front());
    showChoice();
}

// Gives 0 for an empty field or a number outside the validator's range, which showChoice takes as
// no size.
int FontDialog::typedPoints() const {
    QString text = size_->text();
    int position = 0;
    if (size_->validator()->validate(text, position) != QValidator::Acceptable)
        return 0;
    return text.toInt();
}

// An unfinished choice disables OK and leaves the last complete sample standing.
void FontDialog::showChoice() {
    const bool complete = families_->currentItem() && styles_->currentItem() && typedPoints() > 0;
    ok_->setEnabled(complete);
    if (!complete)
        return;
    // The sample takes the same path as the result, so it is drawn with the pixel height that the
    // record's device would get.
    sample_->setFont(qFontOf(chosenFont()));
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, qColorOf(chosenColor()));
    sample_->setPalette(palette);
}

LogFont FontDialog::chosenFont() const {
    const QListWidgetItem* family = families_->currentItem();
    const QListWidgetItem* style = styles_->currentItem();
    if (!family || !style)
        return record_.logFont;
    FontChoice choice;
    // The name comes from the visible text, the pitch below from the family Qt draws with; for a
    // face that is not installed the two differ.
    choice.face = fromQString(family->text()).value_or(std::string());
    choice.style = static_cast<FontStyle>(style->data(kStyleRole).toInt());
    choice.points = typedPoints();
    choice.underline = underline_->isChecked();
    choice.strikeOut = strikeOut_->isChecked();
    choice.pitchAndFamily = pitchAndFamilyOf(family->data(kFamilyRole).toString());
    return logFontOf(choice, record_.device.logPixelsY);
}

ColorRef FontDialog::chosenColor() const {
    return colors_->currentData(kColorRole).toUInt();
}

int runFontDialog(ChooseFontRecord& record) {
    FontDialog dialog(record, record.owner);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    record.logFont = dialog.chosenFont();
    record.color = dialog.chosenColor();
    return 1;
}

} // namespace platform
