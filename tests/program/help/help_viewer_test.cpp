// The help viewer on the help collection the build makes: every topic of
// both tables has its page, the menu and dialog contexts show theirs, a
// further request replaces the page in the same window, the index and the
// full-text search find pages by German words, and the pages' links hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <map>
#include <set>

#include "help.h"
#include "help_hooks.h"
#include "help_viewer.h"
#include "menu_commands.h"
#include "program_icon.h"
#include "qt_dialog_seam.h"
#include "scripted_messages.h"
#include "settings.h"
#include "temp_dir.h"

using namespace zorvan;

// Failures name the pages.
void PrintTo(const QUrl& url, std::ostream* out) {
    *out << url.toString().toStdString();
}

namespace {

// The same macro fills settings().theHelpFile in SetUp, so the expected pages and those the viewer
// shows come from one collection.
const QString kCollection = QStringLiteral(ZV_HELP_COLLECTION);

// The collection read on its own, to know which page each id names.
class Collection {
public:
    // Read-only is set before setupData() opens the collection, so the tests do not change the
    // built file. A constructor cannot use ASSERT, so the result is kept in `usable` and SetUp
    // checks it.
    Collection() : engine(kCollection) {
        engine.setReadOnly(true);
        usable = engine.setupData();
    }
    // An id without a page gives an empty link, whose url is invalid. It would compare equal to
    // shown() without a viewer, so check url.isValid() where the page itself is in question.
    QHelpLink page(const QString& id) const {
        const QList<QHelpLink> links = engine.documentsForIdentifier(id);
        return links.isEmpty() ? QHelpLink() : links.first();
    }
    QHelpLink topic(std::uint32_t topic) const {
        return page(QString::fromStdString(helpTopicId(topic)));
    }

    QHelpEngineCore engine;
    bool usable = false;
};

// The row with context 0 ends the table and is not taken; a table without it would be read past
// its end. Topics that several contexts share come out once for each row.
std::vector<std::uint32_t> topicsOf(const HelpRow* table) {
    std::vector<std::uint32_t> topics;
    for (const HelpRow* row = table; row->context != 0; ++row)
        topics.push_back(row->topic);
    return topics;
}

// A click as the window system delivers it, so that a window a modal
// dialog blocks does not get it.
void clickAsTheUser(QWidget* widget) {
    // The click goes to the QWindow, in window coordinates, because QTest's widget overload hands
    // the event straight to the widget. windowHandle() is null until the window has been created,
    // so show the window first.
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(),
                      widget->mapTo(window, widget->rect().center()));
}

class Help : public ::testing::Test {
protected:
    // The help file and the context are global and outlast a test: one test below points the file
    // at a missing path, and many leave a context set. Both are therefore set anew here.
    void SetUp() override {
        settings().theHelpFile = ZV_HELP_COLLECTION;
        helpEnterMenu(0);
        ASSERT_TRUE(collection.usable);
    }
    // Removes the viewer, so that a test may expect helpViewer() to be null until it asks for a
    // page.
    void TearDown() override { helpQuit(); }

    // The page the viewer shows.
    static QUrl shown() { return helpViewer() ? helpViewer()->browser()->source() : QUrl(); }

    // Hidden windows are among the top-level widgets too, so a viewer that was closed but not
    // deleted still counts.
    static int viewerWindows() {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<HelpViewer*>(window) != nullptr;
        return count;
    }

    platform::ScriptedMessages boxes;
    Collection collection;
};

} // namespace

TEST_F(Help, EveryTopicOfBothTablesOpensAPageOfItsOwn) {
    std::map<std::uint32_t, QUrl> pages;
    for (const HelpRow* table : {menuHelpTable, dialogHelpTable}) {
        // The viewer is not quit between topics, so all requests meet the same window; the count
        // of windows after the loops relies on that.
        for (const std::uint32_t topic : topicsOf(table)) {
            const QHelpLink expected = collection.topic(topic);
            ASSERT_TRUE(expected.url.isValid()) << "no page for topic " << topic;
            helpShowTopic(nullptr, topic);
            ASSERT_NE(helpViewer(), nullptr);
            EXPECT_TRUE(helpViewer()->isVisible());
            EXPECT_EQ(shown(), expected.url) << "topic " << topic;
            // The page is the one named, with its title and real text.
            const QTextBrowser* browser = helpViewer()->browser();
            EXPECT_FALSE(browser->documentTitle().isEmpty());
            EXPECT_EQ(browser->documentTitle(), expected.title) << "topic " << topic;
            const QString text = browser->toPlainText();
            EXPECT_TRUE(text.startsWith(browser->documentTitle())) << "topic " << topic;
            // The length bound catches a page that holds little more than its heading.
            EXPECT_GT(text.size(), 250) << "topic " << topic;
            // Keyed by topic, not by row: a topic met again, like 43 for both grid entries,
            // overwrites its own entry and does not look like two topics sharing a page.
            pages[topic] = expected.url;
        }
    }
    // Different topics have different pages.
    std::set<QString> distinct;
    for (const auto& [topic, url] : pages)
        distinct.insert(url.toString());
    EXPECT_EQ(distinct.size(), pages.size());
    EXPECT_EQ(viewerWindows(), 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Help, MenuAndDialogContextsShowTheirTopics) {
    struct Case {
        unsigned short context;
        void (*show)(QWidget*);
        std::uint32_t topic;
    };
    // The viewer stays open from case to case, so neighbouring cases need different topics. A
    // request that did nothing would leave the page before and fail.
    const Case cases[] = {
        {6, helpOnMenu, 26},                 // F1 on "Dr&ucken ..."
        {kContextDataPopup, helpOnMenu, 19}, // F1 on the popup "&Daten"
        {400, helpOnMenu, 2},                // "&Inhalt", F1 in the main window
        {2, helpOnDialog, 17},               // the form open dialog's "&Hilfe"
        {1011, helpOnDialog, 55},            // the bitmap directory's chooser
        {106, helpOnDialog, 51},             // the printer setup
    };
    for (const Case& c : cases) {
        // The context has to be set first: the show functions get only a parent widget and find
        // their topic through this state.
        helpEnterMenu(c.context);
        c.show(nullptr);
        EXPECT_EQ(shown(), collection.topic(c.topic).url) << "context " << c.context;
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Help, AContextWithoutTopicShowsNothingAndNoContextIsReported) {
    // Context 1014 is set but leads to no topic, which is silent; context 0 means none was set,
    // which is reported.
    helpEnterMenu(1014); // the measures file's chooser
    helpOnDialog(nullptr);
    EXPECT_EQ(helpViewer(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());

    helpEnterMenu(0); // e.g. F1 in the grid popup
    helpOnMenu(nullptr);
    EXPECT_EQ(helpViewer(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 127");

    // The context is still 0 and the boxes are not cleared, so this report is the second. The
    // number in its text tells the dialog's check from the menu's.
    helpOnDialog(nullptr);
    EXPECT_EQ(helpViewer(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.last().text, "interner Fehler in Modul HELP an Zeile 102");
}

TEST_F(Help, ASecondRequestReplacesThePageInTheSameWindow) {
    helpShowTopic(nullptr, 26);
    HelpViewer* first = helpViewer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Zorvan-Hilfe - Drucken"));

    helpEnterMenu(kCmdFormOpen);
    helpOnDialog(nullptr);
    EXPECT_EQ(helpViewer(), first);
    EXPECT_EQ(shown(), collection.topic(17).url);
    EXPECT_EQ(viewerWindows(), 1);
    // The page before is one step back.
    EXPECT_TRUE(first->browser()->isBackwardAvailable());

    // Closed by the user, the viewer comes back for the next request.
    first->close();
    // Closing may only hide the viewer. If it deleted itself on close, `first` would dangle and
    // the page history would be lost.
    helpShowTopic(nullptr, 47);
    EXPECT_EQ(helpViewer(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(shown(), collection.topic(47).url);
}

TEST_F(Help, TheViewerStaysUsableWhileADialogRunsAndOutlivesIt) {
    QDialog outer, inner(&outer);
    HelpViewer* viewer = nullptr;
    QUrl afterInnerClick, afterOuterClick;
    // exec() blocks, so each step is queued before the loop that runs it. The lambdas capture
    // locals by reference, which is sound because outer.exec() returns only after the last step
    // has accepted the outer dialog.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] {
            // F1 in the inner dialog: the viewer opens, and a click in it
            // reaches it although the dialog is modal.
            helpShowTopic(&inner, 17);
            viewer = helpViewer();
            // If the modal dialog blocked the click, the page of topic 17 would stay and
            // afterInnerClick would not be the contents page.
            clickAsTheUser(viewer->overviewButton());
            afterInnerClick = shown();
            inner.accept();
        });
        inner.exec();
        // Back in the outer dialog, the viewer is still open and usable.
        if (helpViewer())
            helpShowTopic(&outer, 26);
        // Queued once more so that the click runs from the outer dialog's own loop, after this
        // callback has returned. Topic 26 was shown just before, so the click again has a page to
        // change.
        QTimer::singleShot(0, &outer, [&] {
            clickAsTheUser(viewer->overviewButton());
            afterOuterClick = shown();
            outer.accept();
        });
    });
    outer.exec();
    ASSERT_EQ(helpViewer(), viewer);
    const QUrl contents = collection.page(QString::fromLatin1(kHelpContentsId)).url;
    EXPECT_EQ(afterInnerClick, contents);
    EXPECT_EQ(afterOuterClick, contents);
    EXPECT_TRUE(viewer->isVisible());
    // A viewer parented to one of the dialogs would be destroyed along with it.
    EXPECT_EQ(viewer->parentWidget(), nullptr);
}

TEST_F(Help, TheHelpButtonAndF1InADialogShowTheTopicOfItsCommand) {
    QWidget mainWindow;
    const HelpHooks hooks(&mainWindow);
    platform::QtDialogSeam dialogs;
    platform::installDialogSeam(&dialogs);
    helpEnterMenu(kCmdFormOpen); // "Ö&ffnen ..." of the form: its open dialog
    const QUrl formOpenPage = collection.topic(17).url;
    QUrl afterButton, afterF1;
    // getOpenFileName() runs the dialog modally, so the checks are queued beforehand. A failing
    // ASSERT in here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // However the checks end, the dialog ends.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });
        QAbstractButton* help = HelpHooks::helpButtonOf(dialog);
        ASSERT_NE(help, nullptr);
        help->click();
        afterButton = shown();
        // Without the viewer gone, the page the button opened would pass for the one F1 should
        // open.
        helpQuit();
        dialog->activateWindow();
        // The viewer may have taken the activation, and focusWidget() is null while no window of
        // the program is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), dialog);
        QTest::keyClick(focus, Qt::Key_F1);
        QApplication::processEvents();
        afterF1 = shown();
        helpQuit();
    });
    platform::OpenFileName record;
    record.owner = &mainWindow;
    record.flags = platform::OFN_SHOWHELP;
    // The guard's reject() ends the dialog, which the call reports as 0, a cancelled choice.
    EXPECT_EQ(dialogs.getOpenFileName(record), 0);
    // The seam is a local object, so its pointer has to be withdrawn before the test returns.
    platform::installDialogSeam(nullptr);
    EXPECT_EQ(afterButton, formOpenPage);
    EXPECT_EQ(afterF1, formOpenPage);
    // F1 outside a dialog is the main window's own.
    QTest::keyClick(&mainWindow, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(helpViewer(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Help, HelpOnHelpShowsThePageOnUsingTheViewer) {
    helpOnHelpFunc(nullptr);
    EXPECT_EQ(shown(), collection.page(QString::fromLatin1(kHelpOnHelpId)).url);
    EXPECT_EQ(shown(), collection.topic(47).url);
    // F1 in the viewer asks the same.
    helpShowTopic(nullptr, 26);
    // Topic 26 is shown first, since the help page was already open and F1 would otherwise change
    // nothing.
    QTest::keyClick(helpViewer()->browser(), Qt::Key_F1);
    EXPECT_EQ(shown(), collection.topic(47).url);
}

TEST_F(Help, SearchOpensTheIndexWhereAGermanKeywordFindsItsPage) {
    helpSearchFunc(nullptr);
    HelpViewer* viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(shown(), collection.page(QString::fromLatin1(kHelpContentsId)).url);
    EXPECT_EQ(viewer->tabs()->currentWidget(), viewer->keywordField()->parentWidget());
    EXPECT_EQ(viewer->tabs()->tabText(viewer->tabs()->currentIndex()), QStringLiteral("In&dex"));

    // The index is built in the background; the keyword filter can be judged only once the list is
    // filled.
    QTRY_VERIFY(viewer->indexList()->model()->rowCount() > 50);
    QTest::keyClicks(viewer->keywordField(), QStringLiteral("gitter"));
    QTRY_COMPARE(viewer->indexList()->model()->rowCount(), 1);
    QTest::keyClick(viewer->keywordField(), Qt::Key_Return);
    EXPECT_EQ(shown(), collection.topic(43).url);

    // Part of a word finds the keywords that hold it; the arrow keys walk them.
    viewer->keywordField()->clear();
    QTest::keyClicks(viewer->keywordField(), QStringLiteral("verzeichnis"));
    QTRY_VERIFY(viewer->indexList()->model()->rowCount() >= 4);
    const QModelIndex before = viewer->indexList()->currentIndex();
    // The key goes to the text field, yet the current row of the list has to move.
    QTest::keyClick(viewer->keywordField(), Qt::Key_Down);
    EXPECT_NE(viewer->indexList()->currentIndex(), before);
}

TEST_F(Help, FullTextSearchFindsPagesByGermanWords) {
    helpShowTopic(nullptr, 2);
    HelpViewer* viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->tabs()->setCurrentWidget(viewer->searchField()->parentWidget());

    struct Case {
        const char* words;
        std::uint32_t topic; // a page among the results
    };
    const Case cases[] = {
        {"Wurzelverzeichnis", 57},
        {"Zwischenablage", 36},
        {"Standardmaße", 53},
    };
    for (const Case& c : cases) {
        viewer->searchField()->setText(QString::fromUtf8(c.words));
        QTest::mouseClick(viewer->searchButton(), Qt::LeftButton);
        const QString title = collection.topic(c.topic).title;
        QListWidget* results = viewer->searchResults();
        // The search runs in the background, so the result list is polled until the page's title
        // appears.
        QTRY_VERIFY2(!results->findItems(title, Qt::MatchExactly).isEmpty(), c.words);
        QListWidgetItem* item = results->findItems(title, Qt::MatchExactly).first();
        // Emitting the signal stands for a double click or Enter on the entry, without needing its
        // place on the screen.
        emit results->itemActivated(item);
        EXPECT_EQ(shown(), collection.topic(c.topic).url) << c.words;
    }
}

TEST_F(Help, EveryKeywordLeadsToOnePageAndEveryLinkAndPictureIsThere) {
    QHelpEngine engine(kCollection);
    engine.setReadOnly(true);
    ASSERT_TRUE(engine.setupData());
    QSignalSpy indexed(engine.indexModel(), &QHelpIndexModel::indexCreated);
    // The index may have been finished before the spy was connected, so a filled model counts as
    // well as the signal.
    QTRY_VERIFY(!indexed.isEmpty() || engine.indexModel()->rowCount() > 0);
    const QStringList keywords = engine.indexModel()->stringList();
    EXPECT_GT(keywords.size(), 50);
    for (const QString& keyword : keywords)
        EXPECT_EQ(engine.documentsForKeyword(keyword).size(), 1) << keyword.toStdString();

    // With no documentation registered this is an empty string, no pages are found, and the count
    // below fails.
    const QString space = engine.registeredDocumentations().value(0);
    const QList<QUrl> pages = engine.files(space, QStringList(), QStringLiteral("html"));
    EXPECT_GT(pages.size(), 45);
    // Takes the target up to a `#`: "a.html#b" gives "a.html", while a link within the page, "#b",
    // does not match.
    const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#]+)"));
    for (const QUrl& page : pages) {
        const QString html = QString::fromUtf8(engine.fileData(page));
        for (auto match = reference.globalMatch(html); match.hasNext();) {
            const QUrl target = page.resolved(QUrl(match.next().captured(1)));
            // A target outside the collection has no data either, so a web address in a page fails
            // here too.
            EXPECT_FALSE(engine.fileData(target).isEmpty())
                << page.fileName().toStdString() << " refers to "
                << target.toString().toStdString();
        }
    }
}

TEST_F(Help, ThePopupsOfTheMenuBarSetTheirContexts) {
    QMenu file, forms, grid, empty;
    forms.addAction(QStringLiteral("&Neu ..."))->setData(1);
    file.addMenu(&forms);
    grid.addAction(QStringLiteral("&ein"))->setData(32);

    helpEnterMenuByHandle(&forms);
    EXPECT_EQ(helpState().helpContext, kContextFormsPopup);
    helpEnterMenuByHandle(&file); // its first entry is itself a popup
    EXPECT_EQ(helpState().helpContext, kContextFilePopup);
    helpEnterMenuByHandle(&grid);
    EXPECT_EQ(helpState().helpContext, 0);
    // The grid popup left the context at 0; setting another one first shows that the empty popup
    // really resets it.
    helpEnterMenu(kCmdPrint);
    helpEnterMenuByHandle(&empty);
    EXPECT_EQ(helpState().helpContext, 0);
}

TEST_F(Help, ATopicTheHelpFileLacksIsReported) {
    helpShowTopic(nullptr, 3);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, "Hilfe");
    EXPECT_EQ(boxes.last().text,
              "Das Hilfethema 3 fehlt in der Hilfedatei " + settings().theHelpFile + ".");
    // Holds both when no viewer is open and when one is open without a page.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(Help, AMissingHelpFileIsReportedAndNotMade) {
    TempDir dir;
    settings().theHelpFile = dir.file("zorvan.qhc");
    helpShowTopic(nullptr, 26);
    EXPECT_EQ(helpViewer(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().caption, "Hilfe");
    // The literal is split after \xf6 because a hex escape takes every hex digit that follows, and
    // the next letters are "ff".
    EXPECT_EQ(boxes.last().text, "Die Hilfedatei " + settings().theHelpFile +
                                     " kann nicht ge\xf6"
                                     "ffnet werden.");
    // Qt's help engine creates a missing collection file when it is set up, so the file has to be
    // checked for before that.
    EXPECT_FALSE(std::filesystem::exists(settings().theHelpFile));
}

TEST_F(Help, TheViewerIsGermanAndCarriesTheProgramsIcon) {
    helpShowTopic(nullptr, 2);
    HelpViewer* viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    QStringList tabs;
    for (int i = 0; i < viewer->tabs()->count(); ++i)
        tabs << viewer->tabs()->tabText(i);
    EXPECT_EQ(tabs, QStringList({"&Inhalt", "In&dex", "S&uchen"}));
    EXPECT_EQ(viewer->searchButton()->text(), QStringLiteral("Suche s&tarten"));

    const QIcon icon = programIcon();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        const QImage picture = icon.pixmap(side).toImage();
        // QIcon does not scale pixmaps up, so a missing large size shows as a smaller picture. The
        // probe for the outline grows with the side: x is 2 at 16 pixels and 32 at 256.
        EXPECT_EQ(picture.size(), QSize(side, side)) << side;
        // The sheet's dark outline at its left edge, the transparent corner.
        EXPECT_EQ(picture.pixelColor(side * 2 / 16, side / 2).alpha(), 255) << side;
        EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << side;
    }
    EXPECT_FALSE(viewer->windowIcon().isNull());
}
