// The form document under test: theForm with its pool and text store, a page
// area for the field windows, fields and page images made from the bitmap
// fixtures, and a Windows directory of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fieldsto.h"
#include "fieldwin.h"
#include "formular.h"
#include "formular_windows.h"
#include "image.h"
#include "image_helpers.h"
#include "rawfile.h"
#include "scripted_messages.h"
#include "text_format.h"
#include "the_form.h"
#include "util.h"

using namespace zorvan;

class FormFixture : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", dir.file("").c_str(), 1); }
    void TearDown() override {
        theForm.clear();
        unsetenv("XDG_CONFIG_HOME");
    }

    // A text field on page `page` at `left`,`top` (twips) with `text`, with
    // its window in the page area.
    TextField* addField(int page, std::int16_t left, std::int16_t top, const char* text = nullptr,
                        const char* face = "Arial", platform::ColorRef color = 0x0000FF) {
        return ::addField(page, fieldRectAt(left, top), text, {face, 12, color}, &pageArea).field;
    }

    // The bitmap fixture `name` as page `page`'s image, adapted to the page
    // on a 96-dpi screen, so that it holds its DIB and its device bitmap.
    void addImage(int page, const char* name) {
        std::unique_ptr<Image> image(Image::processHeader(testimg::fixture(name).c_str()));
        ASSERT_NE(image, nullptr);
        const int file = ::open(testimg::fixture(name).c_str(), O_RDONLY);
        SilentProgress quiet;
        ASSERT_EQ(image->readImage(file, quiet), 0);
        ::close(file);
        ASSERT_EQ(
            image->mkMemHdc(Device(96, 96), theForm.getWidth(page), theForm.getHeight(page), quiet),
            0);
        theForm.page(page).setImage(image.release());
        theForm.page(page).setImageName(name);
    }

    // Two pages with fields and images, the others empty.
    void sampleForm() {
        addField(0, 1440, 720, "abc");
        addField(0, 1440, 2000, nullptr, "Times New Roman", 0x00FF00);
        addField(3, 300, 300, "x");
        addImage(0, "im8.bmp");
        addImage(3, "im1.bmp");
        theForm.page(5).setImageName("lost.bmp"); // a bitmap that could not be loaded
    }

    int save(const std::string& path) {
        theForm.setFname(path);
        SilentProgress quiet;
        return write(theForm, quiet);
    }

    int load(const std::string& path) {
        theForm.setFname(path);
        SilentProgress quiet;
        return read(theForm, &pageArea, quiet);
    }

    void writeSystemIni(const std::string& display) {
        std::ofstream(dir.file("system.ini"))
            << "[boot]\nshell=progman.exe\n[boot.description]\ndisplay.drv=" << display << "\n";
    }

    TheForm document;
    testimg::TempDir dir;
    QWidget pageArea;
    platform::ScriptedMessages boxes;
};
