// The zoom of the main window: the commands of "&Ansicht", Ctrl++, Ctrl+-,
// Ctrl+0 and Ctrl with the mouse wheel. A zoom gives the page area a mapping
// of its own; the field windows, their fonts, the edit window and its tab
// stops, the mouse and the scroll bars all go through that mapping, so they
// behave at every zoom as at true size. The zoom is the view's alone: no
// form or data file changes, and the settings file keeps the last one.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <utility>

#include "field.h"
#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formwin.h"
#include "image.h"
#include "menu_commands.h"
#include "page_picture.h"
#include "profile_file.h"
#include "settings.h"
#include "twips_painter.h"
#include "view_layout.h"

namespace zorvan {

using platform::DevicePoint;
using platform::DeviceRect;

namespace {

constexpr const char* kSettingsSection = "Zorvan";
constexpr const char* kZoomKey = "Ansicht";
constexpr std::size_t kZoomChars = 16;

std::optional<zoom::Choice> choiceOfCommand(int command) {
    switch (command) {
    case kCmdZoom50:
        return zoom::Choice{zoom::Kind::level, 50};
    case kCmdZoom75:
        return zoom::Choice{zoom::Kind::level, 75};
    case kCmdZoom100:
        return zoom::Choice{zoom::Kind::level, 100};
    case kCmdZoom150:
        return zoom::Choice{zoom::Kind::level, 150};
    case kCmdZoom200:
        return zoom::Choice{zoom::Kind::level, 200};
    case kCmdZoomWholePage:
        return zoom::Choice{zoom::Kind::wholePage, 100};
    case kCmdZoomPageWidth:
        return zoom::Choice{zoom::Kind::pageWidth, 100};
    default:
        return std::nullopt;
    }
}

// Each field window takes its field's place at the page area's mapping, in
// the present view; its font is made again for that mapping.
struct Refit {
    platform::TwipsMapping mapping;
    DevicePoint scroll;
};

int refitFieldWindow(Field* field, QWidget* window, void* data) {
    const auto* refit = static_cast<const Refit*>(data);
    if (TextField* text = asTextField(field); text && text->pixFont) {
        const platform::FontHandle old = text->pixFont;
        text->pixFont = nullptr;
        platform::deleteFont(old);
    }
    if (!window)
        return 0;
    const platform::Rect r = fieldGetRect(field);
    DeviceRect device = platform::LPtoDP(
        refit->mapping, DeviceRect{r.left - refit->scroll.x, r.top - refit->scroll.y,
                                   r.right - refit->scroll.x, r.bottom - refit->scroll.y});
    widenRectBy(device, frameSizes().theWidthOfBorder, frameSizes().theHeightOfBorder);
    window->setGeometry(platform::qRectOf(device));
    window->update();
    return 0;
}

} // namespace

platform::TwipsMapping FormWindow::viewMapping() const {
    return platform::twipsMappingOf(*pageArea());
}

void FormWindow::zoomCommand(int command) {
    if (const std::optional<zoom::Choice> chosen = choiceOfCommand(command)) {
        setZoom(*chosen);
        return;
    }
    const platform::TwipsMapping trueSize = platform::trueSizeMappingOf(*pageArea());
    const int now = static_cast<int>(static_cast<long long>(viewMapping().logPixelsX) * 1000 /
                                     std::max(1, trueSize.logPixelsX));
    setZoom(zoom::stepped(now, command == kCmdZoomIn));
}

void FormWindow::setZoom(const zoom::Choice& choice) {
    zoomChoice_ = choice;
    const platform::TwipsMapping trueSize = platform::trueSizeMappingOf(*pageArea());
    const zoom::Permille z =
        zoom::effective(choice, trueSize, theForm.getWidth(-1), theForm.getHeight(-1),
                        DevicePoint{client->width(), client->height()}, metrics.vScrollWidth);
    const platform::TwipsMapping mapping = zoom::mappingAt(trueSize, z);
    if (platform::getPrivateProfileString(kSettingsSection, kZoomKey, "", kZoomChars,
                                          settingsFilePath()) != zoom::settingText(choice))
        platform::writePrivateProfileString(kSettingsSection, kZoomKey, zoom::settingText(choice),
                                            settingsFilePath());
    const platform::TwipsMapping before = viewMapping();
    if (before.logPixelsX == mapping.logPixelsX && before.logPixelsY == mapping.logPixelsY)
        return;

    // The text being typed stays; the edit window is laid around its field
    // again at the new mapping.
    storeEditedText();
    platform::setViewMapping(*pageArea(), mapping);
    refitFieldWindows();

    // A level shows as much of the page as the screen allows: the window
    // grows towards the page (the layout shrinks it to a smaller one).
    if (choice.kind == zoom::Kind::level &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize room = shown ? shown->availableSize() * 3 / 4 : QSize(800, 600);
        const QSize pageSize(platform::twipsToPixels(theForm.getWidth(-1), mapping.logPixelsX) +
                                 metrics.vScrollWidth + (width() - client->width()),
                             platform::twipsToPixels(theForm.getHeight(-1), mapping.logPixelsY) +
                                 metrics.hScrollHeight + (height() - client->height()));
        const QSize wanted = size().expandedTo(pageSize.boundedTo(room));
        if (wanted != size())
            resize(wanted);
    }
    layoutClient();
    pageArea()->update();
}

void FormWindow::refitFieldWindows() {
    Refit refit{viewMapping(), scrollPosition()};
    for (int i = 0; i < theForm.pageCount; ++i)
        mapToAllField(theForm.store(i), nullptr, refitFieldWindow, nullptr, &refit);
    QWidget* edit = fieldGetEdit(nullptr);
    Field* edited = textFieldGetPointer(edit);
    if (!edited || !(edited->flags & CoreField::editing) || !edit->isVisible())
        return;
    // The frame goes around the field again; that is no sizing by the user
    // (a field being dragged reports no size), and the field keeps its twips.
    edited->flags |= CoreField::dragging;
    textFieldEditOn(edited, textFieldGetWnd(edit));
    edited->flags &= static_cast<std::uint8_t>(~CoreField::dragging);
}

void FormWindow::prepareNeighbourPictures() {
    if (std::exchange(neighboursQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        neighboursQueued = false;
        const int shown = theForm.curPage;
        const double ratio = pageArea()->devicePixelRatioF();
        for (const int page : {shown + 1, shown - 1})
            if (page >= 0 && page < theForm.pageCount)
                if (const Image* image = theForm.page(page)())
                    viewPictures().prepare(*image, page, theForm.getWidth(page),
                                           theForm.getHeight(page), viewMapping(), ratio, shown);
    });
}

bool FormWindow::zoomByWheel(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!(wheel->modifiers() & Qt::ControlModifier) || !widget ||
        (widget != pageArea() && !pageArea()->isAncestorOf(widget)))
        return false;
    // One notch is one level; a fine wheel gathers its steps to a notch.
    int& gathered = wheelGathered;
    gathered += wheel->angleDelta().y();
    while (gathered >= QWheelEvent::DefaultDeltasPerStep) {
        gathered -= QWheelEvent::DefaultDeltasPerStep;
        zoomCommand(kCmdZoomIn);
    }
    while (gathered <= -QWheelEvent::DefaultDeltasPerStep) {
        gathered += QWheelEvent::DefaultDeltasPerStep;
        zoomCommand(kCmdZoomOut);
    }
    event->accept();
    return true;
}

void FormWindow::readZoomSetting() {
    const std::string text = platform::getPrivateProfileString(kSettingsSection, kZoomKey, "",
                                                               kZoomChars, settingsFilePath());
    const std::optional<zoom::Choice> choice = zoom::choiceOfSetting(text);
    if (!choice)
        return;
    setZoom(*choice);
    // A page fitted to the window is fitted again once the window is shown
    // with its final size.
    if (choice->kind != zoom::Kind::level)
        QMetaObject::invokeMethod(
            this, [this] { setZoom(zoomChoice_); }, Qt::QueuedConnection);
}

} // namespace zorvan
