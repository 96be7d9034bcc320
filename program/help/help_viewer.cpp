/*
 * Shows a help collection in one window, with contents, keyword index and full-text search in tabs
 * beside the page. Choices in the tabs and lookups by identifier end in showUrl, which sets the
 * page's source; the page's sourceChanged signal then runs pageChanged to update title, buttons
 * and contents mark. A missing full-text index is built while the window is in use, and a search
 * asked for meanwhile waits for it. While a modal dialog runs, the window can become its child; an
 * event filter on the dialog frees it when the dialog hides.
 */
#include "help_viewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

#include "help_topics.h"
#include "program_icon.h"
#include "qt_text.h"
#include "string_ids.h"
#include "stringtable.h"
#include "text_format.h"

namespace zorvan {

namespace {

// The viewer's texts are the program's string table's, in Windows-1252.
QString tableText(unsigned short id) {
    return platform::toQString(loadString(id));
}

// Pages, style sheets and pictures come out of the collection.
class HelpPage final : public QTextBrowser {
public:
    HelpPage(QHelpEngine* engine, QWidget* parent) : QTextBrowser(parent), engine(engine) {}

    // A page at doc/a.html that asks for style.css is given doc/style.css; an absolute name is
    // used as it stands.
    QVariant loadResource(int type, const QUrl& name) override {
        // Style sheets and pictures come with names relative to their page;
        // the page's address is set before its HTML is read.
        const QUrl url =
            name.isRelative()
                ? QUrl(document()->metaInformation(QTextDocument::DocumentUrl)).resolved(name)
                : name;
        // Help addresses are answered from the collection, which the base class knows nothing of.
        // Other schemes go to it under the name as asked, not the resolved one.
        if (url.scheme() == QLatin1String("qthelp"))
            return engine->fileData(url);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine* engine;
};

// The search engine keeps its index beside the collection; the build makes
// it, and only a collection copied without it is indexed here.
bool hasSearchIndex(const QString& collectionFile) {
    const QFileInfo info(collectionFile);
    // For dir/help.qhc this looks for dir/.help/fts. Just the last suffix is dropped, so a.b.qhc
    // leads to dir/.a.b/fts.
    return QFileInfo::exists(info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() +
                             QStringLiteral("/fts"));
}

// Titles in search results are HTML-escaped.
QString plainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

} // namespace

HelpViewer::HelpViewer(const QString& collectionFile) {
    // Help stays open beside the program but does not keep it running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tableText(kMsgHelpTitle));
    setWindowIcon(programIcon());

    help = new QHelpEngine(collectionFile, this);
    help->setReadOnly(true);
    // The file test comes first, so setupData is not run on a path without a file. If either fails
    // the window is still built, but showId finds nothing and no indexing starts.
    usable = QFileInfo(collectionFile).isFile() && help->setupData();
    // Made after the set-up, so that opening the collection does not start
    // an indexing run of its own.
    search = help->searchEngine();

    contents = help->contentWidget();
    contents->setHeaderHidden(true);
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpViewer::showUrl);

    tabWidget = new QTabWidget;
    tabWidget->addTab(contents, tableText(kMsgHelpContentsTab));
    tabWidget->addTab(makeIndexTab(), tableText(kMsgHelpIndexTab));
    tabWidget->addTab(makeSearchTab(), tableText(kMsgHelpSearchTab));
    // A tab that asks for a word takes the keyboard at once.
    connect(tabWidget, &QTabWidget::currentChanged, this, [this] {
        // Each field sits directly on its tab's widget, so parentWidget() identifies the tab. The
        // handler is connected after the tabs are added because the first addTab already emits
        // currentChanged, when both fields are still null.
        if (tabWidget->currentWidget() == keyword->parentWidget())
            keyword->setFocus();
        else if (tabWidget->currentWidget() == searchText->parentWidget())
            searchText->setFocus();
    });

    page = new HelpPage(help, nullptr);
    connect(page, &QTextBrowser::sourceChanged, this, &HelpViewer::pageChanged);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabWidget);
    splitter->addWidget(page);
    // Extra width goes to the page when the window grows; the two sizes share out the 900 pixels
    // of the starting width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(makeButtonRow());
    layout->addWidget(splitter, 1);
    resize(900, 650);

    // The contents open at their first level, with the page shown marked.
    connect(help->contentModel(), &QHelpContentModel::contentsCreated, this, [this] {
        contents->expandToDepth(0);
        pageChanged(page->source());
    });
    // The keyword list is filled some time after the set-up. Filtering again once it is there
    // applies a word typed before.
    connect(help->indexModel(), &QHelpIndexModel::indexCreated, this, &HelpViewer::filterIndex);
    connect(search, &QHelpSearchEngine::searchingFinished, this, &HelpViewer::showResults);
    connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
        // A search asked for during the run was only announced by startSearch. It is started now,
        // with the text the field holds at this moment.
        indexing = false;
        if (!searchText->text().isEmpty())
            startSearch();
    });
    // The run starts after indexingFinished is connected and the flag is set, so its end clears
    // the flag and releases a waiting search.
    if (usable && !hasSearchIndex(collectionFile)) {
        indexing = true;
        search->reindexDocumentation();
    }
}

// Deleting the tabs also deletes the contents and index lists placed in them. The engine is a
// child of the viewer, so the base class frees it after this body has run.
HelpViewer::~HelpViewer() {
    // The lists show the engine's models: they go first.
    delete tabWidget;
    tabWidget = nullptr;
}

// Both history buttons start disabled, since no page has been shown; pageChanged enables them. It
// uses them unchecked, so the row must exist before the first page is set.
QWidget* HelpViewer::makeButtonRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    back = new QPushButton(tableText(kMsgHelpBack));
    forward = new QPushButton(tableText(kMsgHelpForward));
    overview = new QPushButton(tableText(kMsgHelpOverview));
    back->setEnabled(false);
    forward->setEnabled(false);
    for (QPushButton* button : {back, forward, overview}) {
        button->setAutoDefault(false);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    connect(back, &QPushButton::clicked, this, [this] { page->backward(); });
    connect(forward, &QPushButton::clicked, this, [this] { page->forward(); });
    connect(overview, &QPushButton::clicked, this,
            [this] { showId(QString::fromLatin1(kHelpContentsId)); });
    return row;
}

// Sets keyword and index, which filterIndex and the event filter rely on. The tab is returned
// without a parent and belongs to the tab widget once added.
QWidget* HelpViewer::makeIndexTab() {
    auto* tab = new QWidget;
    keyword = new QLineEdit;
    auto* label = new QLabel(tableText(kMsgHelpKeyword));
    label->setBuddy(keyword);
    index = help->indexWidget();
    auto* open = new QPushButton(tableText(kMsgHelpShow));
    open->setAutoDefault(false);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(label);
    layout->addWidget(keyword);
    layout->addWidget(index, 1);
    layout->addWidget(open, 0, Qt::AlignRight);

    // Lets eventFilter pass the arrow and page keys on to the list while the cursor stays in the
    // field.
    keyword->installEventFilter(this);
    connect(keyword, &QLineEdit::textChanged, this, &HelpViewer::filterIndex);
    connect(keyword, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(open, &QPushButton::clicked, index, &QHelpIndexWidget::activateCurrentItem);
    // Every keyword of this help leads to one page.
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { showUrl(document.url); });
    // Qt sends this signal when a keyword has several documents. The first is opened without
    // asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString&) {
                if (!documents.isEmpty())
                    showUrl(documents.first().url);
            });
    return tab;
}

QWidget* HelpViewer::makeSearchTab() {
    auto* tab = new QWidget;
    searchText = new QLineEdit;
    auto* label = new QLabel(tableText(kMsgHelpSearchFor));
    label->setBuddy(searchText);
    searchStart = new QPushButton(tableText(kMsgHelpStartSearch));
    searchStart->setAutoDefault(false);
    resultCount = new QLabel;
    results = new QListWidget;

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(label);
    layout->addWidget(searchText);
    layout->addWidget(searchStart, 0, Qt::AlignRight);
    layout->addWidget(resultCount);
    layout->addWidget(results, 1);

    connect(searchText, &QLineEdit::returnPressed, this, &HelpViewer::startSearch);
    connect(searchStart, &QPushButton::clicked, this, &HelpViewer::startSearch);
    // The address was stored under UserRole by showResults; the visible text is just the title.
    connect(results, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showUrl(item->data(Qt::UserRole).toUrl()); });
    return tab;
}

// True means that the identifier was found and its first document requested, not that the page had
// content. A collection that could not be opened gives false.
bool HelpViewer::showId(const QString& id) {
    const QList<QHelpLink> documents =
        usable ? help->documentsForIdentifier(id) : QList<QHelpLink>();
    if (documents.isEmpty())
        return false;
    showUrl(documents.first().url);
    return true;
}

void HelpViewer::showUrl(const QUrl& url) {
    page->setSource(url);
}

// The focus is set here as well as in the tab handler, because currentChanged is not sent when the
// index tab is already in front. Selecting the old word lets typing replace it.
void HelpViewer::showIndex() {
    tabWidget->setCurrentWidget(keyword->parentWidget());
    keyword->setFocus();
    keyword->selectAll();
}

void HelpViewer::stayUsableBeside(QWidget* dialog) {
    // Null arrives from leaveDialog when no modal dialog is left. A repeated call for the same
    // dialog must not move the window again, and the viewer cannot be its own parent.
    if (!dialog || dialog == owner || dialog == this)
        return;
    if (owner)
        owner->removeEventFilter(this);
    // setParent hides a window and can lose its place, so both are noted before the move and
    // restored after it.
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(dialog, Qt::Window);
    setGeometry(place);
    setVisible(shown);
    owner = dialog;
    owner->installEventFilter(this);
}

// If dialog B opened dialog C and C hides, the viewer first stands alone. Once control is back in
// the event loop, B is the active modal widget and the viewer is attached to it; with no dialog
// left it stays alone.
void HelpViewer::leaveDialog() {
    // At once, before the closing dialog is destroyed with its windows.
    owner->removeEventFilter(this);
    owner = nullptr;
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(nullptr, Qt::Window);
    setGeometry(place);
    setVisible(shown);
    // A dialog that opened the closed one may still run.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            stayUsableBeside(QApplication::activeModalWidget());
    });
}

// Typing "print" filters with the pattern *print*, so the word may stand anywhere in a keyword. An
// empty field passes no pattern and brings back the full list. The plain text also goes along, for
// choosing the best match as current entry.
void HelpViewer::filterIndex() {
    const QString text = keyword->text().trimmed();
    index->filterIndices(text,
                         text.isEmpty() ? QString() : QLatin1Char('*') + text + QLatin1Char('*'));
}

// The search runs asynchronously and its hits arrive in showResults. Old results go at once, so
// they do not stand under a new word; an empty field also clears the count.
void HelpViewer::startSearch() {
    const QString text = searchText->text().trimmed();
    results->clear();
    if (text.isEmpty()) {
        resultCount->clear();
        return;
    }
    resultCount->setText(tableText(kMsgHelpSearching));
    // During indexing the message stays up and the indexingFinished handler calls this method
    // again.
    if (!indexing)
        search->search(text);
}

void HelpViewer::showResults(int count) {
    results->clear();
    for (const QHelpSearchResult& result : search->searchResults(0, count)) {
        // Passing the list as parent adds the item and gives the list ownership, so the next
        // clear() frees it.
        auto* item = new QListWidgetItem(plainText(result.title()), results);
        item->setData(Qt::UserRole, result.url());
    }
    resultCount->setText(
        count == 0   ? tableText(kMsgHelpNoPageFound)
        : count == 1 ? tableText(kMsgHelpOnePageFound)
                     : platform::toQString(platform::formatText(loadString(kMsgHelpPagesFound),
                                                                {static_cast<long>(count)}, 255)));
    // Marks the first hit for the keyboard without opening it; the page changes when an item is
    // activated.
    if (count > 0)
        results->setCurrentRow(0);
}

// Runs after each change of source and again when the contents are built, since a page shown
// earlier could not be marked then. A page without a title leaves the help title alone in the
// caption.
void HelpViewer::pageChanged(const QUrl& url) {
    const QString title = page->documentTitle();
    const QString helpTitle = tableText(kMsgHelpTitle);
    setWindowTitle(title.isEmpty() ? helpTitle : helpTitle + QStringLiteral(" - ") + title);
    back->setEnabled(page->isBackwardAvailable());
    forward->setEnabled(page->isForwardAvailable());
    // The contents follow the page, when it is one of theirs.
    const QModelIndex entry = contents->indexOf(url);
    // Making an entry current does not activate it, so this does not lead back into showUrl. A
    // page outside the contents leaves the previous mark in place.
    if (entry.isValid())
        contents->setCurrentIndex(entry);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner && event->type() == QEvent::Hide) {
        leaveDialog();
        // The dialog must still handle its own hiding, so the event is passed on.
        return false;
    }
    // Up and down in the keyword field walk the index list, as in the
    // keyword search of the platform's help.
    if (watched == keyword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // The list handles the key without taking the focus, and true keeps the field from
            // handling it too.
            QApplication::sendEvent(index, event);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Key presses that the focused child ignores arrive here. F1 is not passed to the base class, so
// it stays accepted and goes no further up.
void HelpViewer::keyPressEvent(QKeyEvent* event) {
    // F1 in the help asks how to use it.
    if (event->key() == Qt::Key_F1) {
        showId(QString::fromLatin1(kHelpOnHelpId));
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorvan
