// The bar at the foot of the main window while a table's rows are stepped
// through: "Zurück" and "Weiter" put the previous or next data set into
// the fields, the label tells which row of the table is shown, and
// "Tabelle schließen" ends the stepping. The buttons are reached with Tab
// and with their mnemonics.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <functional>
#include <string>

#include "table_fields.h"

namespace zorvan {

class TableBar : public QToolBar {
    Q_OBJECT
public:
    explicit TableBar(QWidget* parent);

    // Before a data set replaces the fields: false keeps the one shown (the
    // save prompt was cancelled). After it: repaint, marks.
    std::function<bool()> mayReplace;
    std::function<void(const DataSet&)> showSet;

    // Steps through `sets` of the table `name`, beginning with the first;
    // false when the table has none (the bar stays hidden).
    bool start(const std::string& name, std::vector<DataSet> sets);
    // Ends the stepping (the form was replaced, or the user closed it).
    void finish();

    // Moves `delta` data sets on or back; false at either end or when the
    // save prompt was cancelled.
    bool step(int delta);
    int current() const { return current_; }
    int count() const { return static_cast<int>(sets_.size()); }
    bool active() const { return !sets_.empty(); }

    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* label() const { return label_; }

private:
    void refresh();

    std::string name_;
    std::vector<DataSet> sets_;
    int current_ = 0;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* close_;
    QLabel* label_;
};

} // namespace zorvan
