// The help viewer: one window of our own on the help collection, with the
// collection's contents, its keyword index, a full-text search and the page
// itself. A request for another page replaces the page in the same window.
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QHelpContentWidget;
class QHelpEngine;
class QHelpIndexWidget;
class QHelpSearchEngine;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace zorvan {

class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    // Opens the help collection `collectionFile` for reading only.
    explicit HelpViewer(const QString& collectionFile);
    ~HelpViewer() override;

    // The collection could be opened.
    bool isUsable() const { return usable; }

    // Shows the page that the collection names by keyword id `id`; false
    // when it names none.
    bool showId(const QString& id);
    void showUrl(const QUrl& url);
    // Brings the keyword index to the front with its field ready for typing.
    void showIndex();
    // A modal dialog blocks every window but its own. While `dialog` runs,
    // the viewer is a window of the dialog, so the user can read, scroll and
    // search the help beside it; when the dialog closes, the viewer stays
    // open on its own.
    void stayUsableBeside(QWidget* dialog);

    // The parts, for tests and screenshots.
    QTextBrowser* browser() const { return page; }
    QTabWidget* tabs() const { return tabWidget; }
    QHelpContentWidget* contentsList() const { return contents; }
    QLineEdit* keywordField() const { return keyword; }
    QHelpIndexWidget* indexList() const { return index; }
    QLineEdit* searchField() const { return searchText; }
    QPushButton* searchButton() const { return searchStart; }
    QPushButton* overviewButton() const { return overview; }
    QListWidget* searchResults() const { return results; }
    QHelpEngine* engine() const { return help; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeIndexTab();
    QWidget* makeSearchTab();
    QWidget* makeButtonRow();
    void filterIndex();
    void startSearch();
    void showResults(int count);
    void pageChanged(const QUrl& url);
    void leaveDialog();

    QHelpEngine* help = nullptr;
    QHelpSearchEngine* search = nullptr;
    bool usable = false;
    bool indexing = false;
    QTabWidget* tabWidget = nullptr;
    QHelpContentWidget* contents = nullptr;
    QLineEdit* keyword = nullptr;
    QHelpIndexWidget* index = nullptr;
    QLineEdit* searchText = nullptr;
    QPushButton* searchStart = nullptr;
    QListWidget* results = nullptr;
    QLabel* resultCount = nullptr;
    QTextBrowser* page = nullptr;
    QPushButton* back = nullptr;
    QPushButton* forward = nullptr;
    QPushButton* overview = nullptr;
    QPointer<QWidget> owner; // the modal dialog the viewer is a window of
};

} // namespace zorvan
