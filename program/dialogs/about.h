// The about box ("AboutBoxClass"): the program's icon, the product line in a
// large italic serif, a notice, the free memory and system resources, and
// "&OK". It is no dialog template: FAbout lays it out on a grid from the
// texts it is given (about_layout.h) and runs it modally with its own loop,
// its owner disabled meanwhile.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "about_layout.h"
#include "font_object.h"

namespace zorvan {

inline const char* aboutClassName() {
    return "AboutBoxClass";
}

// Messages the box's procedure handles.
enum class AboutMessage : unsigned {
    WM_CREATE = 0x0001,
    WM_ACTIVATE = 0x0006, // wParam: nonzero when the box becomes active
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_COMMAND = 0x0111, // wParam: the control number
};

// The window of the box. Its events go to LWABOUTWNDPROC.
class AboutBox final : public QWidget {
    Q_OBJECT
public:
    AboutBox(QWidget* owner, const QIcon& icon, const Abm& abm, const AboutGrid& grid);

    QWidget* owner() const { return owner_; }
    const QIcon& icon() const { return icon_; }
    const AboutGrid& grid() const { return grid_; }
    const Abm& layout() const { return abm_; }
    // The control made for CTI `index`, or null.
    QWidget* control(int index) const;
    // The text that control shows, as Qt shows it.
    QString controlText(int index) const;
    void setControl(int index, QWidget* control);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> owner_;
    QIcon icon_;
    AboutGrid grid_;
    Abm abm_;
    std::array<QWidget*, ctiCount> controls_{};
};

// The window procedure of the box; nonzero when the message was handled
// and no further processing is wanted.
int LWABOUTWNDPROC(AboutBox* hwnd, AboutMessage message, std::uintptr_t wParam);

// Creates the control of `cti` in `parent`, unless it has neither a number
// nor a text: number 1 a default push button, 1000 a push button, anything
// else a static text; null when nothing was made.
QWidget* FCreateCti(AboutBox* parent, int index);

// Builds, shows and runs the box over `owner` (null: over the screen) until
// it is closed; 1 then, 0 when there is no screen to lay it out on. A null
// icon gives no icon place, a null product no product line, a null font
// the screen's font.
int FAbout(QWidget* owner, const QIcon& icon, const char* product, platform::FontHandle productFont,
           const char* notice, const char* caption);

// The form program's about box over `owner`.
void mkAboutBox(QWidget* owner);

} // namespace zorvan
