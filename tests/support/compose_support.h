// The compose-form dialog under test: theForm with a measures file and an
// images directory of bitmaps written by ImageMagick and netpbm, and the
// dialog driven with QTest as a user drives it, shown on its own or run by
// newDialog.
#pragma once

#include "form_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "formdia.h"
#include "formdia_compose.h"
#include "formular_compose.h"
#include "qt_dialog_seam.h"
#include "settings.h"
#include "template_file_dialog.h"

using namespace zorvan;

// What a user does in the compose dialog.
class ComposeDriver {
public:
    explicit ComposeDriver(platform::TemplateFileDialog* dialog = nullptr) : dialog_(dialog) {}
    platform::TemplateFileDialog& dialog() const { return *dialog_; }

    template <class Widget> Widget* control(int id) const {
        return dialog_->controls().control<Widget>(id);
    }
    QString text(int id) const {
        if (auto* edit = control<QLineEdit>(id))
            return edit->text();
        if (auto* combo = control<QComboBox>(id))
            return combo->currentText();
        if (auto* label = control<QLabel>(id))
            return label->text();
        return {};
    }
    bool enabled(int id) const { return dialog_->controls().control(id)->isEnabled(); }
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Clicks into the field, replaces its text by typing `text`.
    void type(int id, const QString& text) const {
        QWidget* edit = dialog_->controls().control(id);
        if (auto* combo = qobject_cast<QComboBox*>(edit); combo && combo->lineEdit())
            edit = combo->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // Leaves the field that has the focus with the Tab key.
    void tab() const { QTest::keyClick(focus(), Qt::Key_Tab); }
    void click(int id) const {
        QTest::mouseClick(control<QAbstractButton>(id), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Picks entry `index` of list `id` with the mouse.
    void pick(int id, int index) const {
        auto* list = control<QListWidget>(id);
        QListWidgetItem* item = list->item(index);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(item).center());
        QApplication::processEvents(); // the posted check of the file part
    }
    void pickPage(int page) const { pick(kPageList, page); }
    // Picks the file `name` in the file list.
    void pickFile(const QString& name) const {
        auto* files = control<QListWidget>(platform::filepart::fileList);
        const auto found = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        pick(platform::filepart::fileList, files->row(found.front()));
    }
    // Moves drop-down `id` one entry down or up with the keyboard.
    void step(int id, bool down = true) const {
        QWidget* box = dialog_->controls().control(id);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, down ? Qt::Key_Down : Qt::Key_Up);
    }
    QStringList entries(int id) const {
        QStringList result;
        if (auto* list = control<QListWidget>(id))
            for (int i = 0; i < list->count(); ++i)
                result << list->item(i)->text();
        if (auto* combo = control<QComboBox>(id))
            for (int i = 0; i < combo->count(); ++i)
                result << combo->itemText(i);
        return result;
    }
    int selected(int id) const { return dialog_->controls().curSel(id); }

private:
    platform::TemplateFileDialog* dialog_;
};

class ComposeFixture : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        images = dir.file("bilder");
        std::filesystem::create_directory(images);
        for (const char* name : {"im8.bmp", "im1.bmp", "im4.bmp", "netpbm24.bmp", "netpbm8.bmp"})
            std::filesystem::copy_file(testimg::fixture(name), images + "/" + name);
        dir.writeText("bilder/notiz.bmp", "kein Bitmap\n");
        std::filesystem::create_directory(images + "/alt");
        settings().theImageDir = images;
        useMeasures("DINA4 210 295 cm\n");
        window.resize(800, 600);
    }
    void TearDown() override {
        dialog.reset();
        freshComposeState();
        theForm.clear();
        paperFormats() = PaperFormats{};
        settings() = RunSettings{};
        FormFixture::TearDown();
    }

    // The measures file holds `text` (none at all for null) and the list is
    // read from it.
    void useMeasures(const char* text) {
        settings().theMeasuresFile = text ? dir.writeText("form.par", text) : dir.file("fehlt.par");
        std::vector<char> path(settings().theMeasuresFile.begin(),
                               settings().theMeasuresFile.end());
        path.push_back('\0');
        paperFormats() = PaperFormats{};
        NamedParameter::init(path.data(), nullptr, 0);
    }

    // The dialog as newDialog opens it, shown on its own and active.
    void openDialog(int isNew = 1) {
        initNewDialog(theForm, &window, isNew);
        prepareComposeDialog(&window, isNew);
        dialog = std::make_unique<platform::TemplateFileDialog>(dialogState().fileDialogRecord);
        ui = ComposeDriver(dialog.get());
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }

    // The texts of the message boxes shown, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes.shown())
            texts.push_back(box.text);
        return texts;
    }

    std::string images;
    QWidget window;
    std::unique_ptr<platform::TemplateFileDialog> dialog;
    ComposeDriver ui;
};

// Runs `script` on the next modal dialog as soon as it is shown and active;
// for newDialog, which runs the dialog itself.
inline void whenShown(std::function<void(ComposeDriver&)> script) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, script] {
        auto* shown =
            qobject_cast<platform::TemplateFileDialog*>(QApplication::activeModalWidget());
        if (shown == nullptr || !shown->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        shown->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(shown));
        ComposeDriver driver(shown);
        script(driver);
    });
    poll->start();
}
