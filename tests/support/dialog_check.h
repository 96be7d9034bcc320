// Checks a dialog built from a template resource against the table the
// template was written from: every control's kind, text and rectangle in
// pixels, converted with the metrics of the dialog's font.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dialog_builder.h"
#include "qt_text.h"

// One row of a template's table; `text` in Windows-1252.
struct ControlRow {
    int id;
    const char* kind; // in the words of the resource: LTEXT, EDIT, ...
    const char* text;
    int x, y, cx, cy;
};

// What a built widget is, in the words of the resource.
inline std::string kindOfWidget(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->alignment() & Qt::AlignHCenter ? "CTEXT" : "LTEXT";
    if (qobject_cast<const QLineEdit*>(widget))
        return "EDIT";
    if (qobject_cast<const QListWidget*>(widget))
        return "LISTBOX";
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable() ? "DROPDOWN" : "DROPDOWNLIST";
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return button->isDefault() ? "DEFPUSHBUTTON" : "PUSHBUTTON";
    if (qobject_cast<const QCheckBox*>(widget))
        return "CHECKBOX";
    if (const auto* frame = qobject_cast<const QFrame*>(widget))
        return frame->frameShape() == QFrame::Box ? "BLACKFRAME" : "FRAME";
    return "?";
}

inline QString textOfWidget(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// Builds `dialogTemplate` into `dialog` and checks it against `table`, the
// client size `cx` x `cy` and the font `family` at `points`.
inline void expectBuiltAsTable(QDialog& dialog, const platform::DialogTemplate& dialogTemplate,
                               const std::vector<ControlRow>& table, int cx, int cy,
                               const QString& family, int points) {
    auto* controls = new platform::DialogControls(dialogTemplate, &dialog);
    EXPECT_EQ(dialog.font().family(), family);
    EXPECT_EQ(dialog.font().pointSize(), points);
    const platform::DialogBaseUnits units = platform::dialogBaseUnits(dialog.font());
    EXPECT_EQ(controls->baseUnits().averageWidth, units.averageWidth);
    EXPECT_EQ(controls->baseUnits().height, units.height);
    EXPECT_EQ(dialog.size(),
              QSize(platform::dialogXToPixels(cx, units), platform::dialogYToPixels(cy, units)));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    const QList<QWidget*> built = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(built.size(), qsizetype(table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlRow& row = table[i];
        const QWidget* widget = built[qsizetype(i)];
        SCOPED_TRACE(testing::Message() << "control " << i << " (" << row.id << ")");
        if (row.id != -1) {
            EXPECT_EQ(controls->control(row.id), widget);
        }
        EXPECT_EQ(kindOfWidget(widget), row.kind);
        EXPECT_EQ(textOfWidget(widget), platform::toQString(row.text));
        const platform::PixelRect want =
            platform::dialogRectToPixels({row.x, row.y, row.cx, row.cy}, units);
        EXPECT_EQ(widget->x(), want.x);
        EXPECT_EQ(widget->y(), want.y);
        EXPECT_EQ(widget->width(), want.width);
        // A drop-down is as high as its closed box; the rest is its list.
        const int height = qobject_cast<const QComboBox*>(widget) != nullptr
                               ? widget->sizeHint().height()
                               : want.height;
        EXPECT_EQ(widget->height(), height);
    }
}
