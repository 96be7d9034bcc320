/*
 * Sends the help requests of menus and dialogs to a single viewer window. The entry points turn a
 * context or a fixed id into a page, and openViewer creates the viewer on first use or returns the
 * existing one, which is then brought to the front. The viewer is kept between requests and
 * deleted by helpQuit.
 */
#include "help.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <memory>

#include "ansi_text.h"
#include "help_viewer.h"
#include "settings.h"
#include "string_ids.h"
#include "stringtable.h"
#include "util.h"

namespace zorvan {

namespace {

// Becomes null by itself when the viewer is destroyed, so the next request creates a new one.
QPointer<HelpViewer> theViewer;

// The one viewer, opened on the first request; null (after a message) when
// the help file cannot be opened.
HelpViewer* openViewer(QWidget* window) {
    if (theViewer)
        return theViewer;
    // Owned here until release() below, so an unusable viewer is deleted on the early return.
    auto viewer = std::make_unique<HelpViewer>(QFile::decodeName(settings().theHelpFile.c_str()));
    if (!viewer->isUsable()) {
        OkMsgBox(loadString(kMsgHelpCaption).c_str(), loadString(kMsgNoHelpFile).c_str(),
                 platform::hostNameForText(settings().theHelpFile));
        return nullptr;
    }
    const QScreen* screen = window ? window->screen() : QApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Shrink first: the centring below uses the final size.
        viewer->resize(viewer->size().boundedTo(area.size()));
        viewer->move(area.center() - viewer->rect().center());
    }
    theViewer = viewer.release();
    return theViewer;
}

void present(HelpViewer* viewer) {
    viewer->stayUsableBeside(QApplication::activeModalWidget());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// Shows the page the help file names by `id`; false when it has none.
bool showId(QWidget* window, const QString& id) {
    HelpViewer* viewer = openViewer(window);
    // True because openViewer has already shown its message; false would make helpShowTopic add a
    // second one.
    if (!viewer)
        return true;
    if (!viewer->showId(id))
        return false;
    present(viewer);
    return true;
}

} // namespace

void helpShowTopic(QWidget* window, std::uint32_t topic) {
    if (!showId(window, QString::fromStdString(helpTopicId(topic))))
        OkMsgBox(loadString(kMsgHelpCaption).c_str(), loadString(kMsgNoHelpTopic).c_str(),
                 static_cast<long>(topic), platform::hostNameForText(settings().theHelpFile));
}

void helpOnMenu(QWidget* window) {
    // Topic 0 means there is nothing to show.
    if (const std::uint32_t topic = menuHelpTopic())
        helpShowTopic(window, topic);
}

void helpOnDialog(QWidget* window) {
    if (const std::uint32_t topic = dialogHelpTopic())
        helpShowTopic(window, topic);
}

void helpSearchFunc(QWidget* window) {
    HelpViewer* viewer = openViewer(window);
    if (!viewer)
        return;
    // A viewer opened for the search shows the contents page beside it.
    if (viewer->browser()->source().isEmpty())
        viewer->showId(QString::fromLatin1(kHelpContentsId));
    present(viewer);
    viewer->showIndex();
}

void helpOnHelpFunc(QWidget* window) {
    showId(window, QString::fromLatin1(kHelpOnHelpId));
}

// A null or empty popup yields 0, which popupHelpContext maps to context 0. A first entry of
// kCmdZoom50 yields kContextViewPopup.
void helpEnterMenuByHandle(const QMenu* popup) {
    const QList<QAction*> entries = popup ? popup->actions() : QList<QAction*>();
    int first = 0;
    if (!entries.isEmpty())
        first = entries.first()->menu() ? kPopupEntry : entries.first()->data().toInt();
    helpEnterMenu(popupHelpContext(first));
}

void helpQuit() {
    // Deleting null does nothing, so this may be called with no viewer open.
    delete theViewer;
}

HelpViewer* helpViewer() {
    return theViewer;
}

} // namespace zorvan
