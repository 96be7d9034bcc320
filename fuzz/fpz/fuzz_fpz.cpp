// Arbitrary bytes as a compressed form file (*.fpz): header area, text part
// and picture records with their Group 4 and Deflate streams. The first
// byte chooses the reader: even, the whole-file conversion back to the
// portable file, whose result must compress again; odd, Formular::read,
// which reads the records, decodes them in parallel and adapts them. Whatever
// the bytes, the reading ends with a file or a form or a message (23, 272,
// 31 ...) and never crashes, reads out of bounds, leaks or takes memory
// beyond what the records' checked lengths allow.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

#include "device.h"
#include "fieldsto.h"
#include "form_convert.h"
#include "formular.h"
#include "image.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

struct World {
    std::string dir;
    platform::ScriptedMessages* boxes = nullptr;
};

World& world() {
    static World w;
    return w;
}

void convert(const std::uint8_t* data, std::size_t size) {
    const auto portable = fpz::expandFormFile(std::span<const std::uint8_t>(data, size));
    if (portable && !fpz::compressFormFile(*portable, 1))
        __builtin_trap();
}

void read(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    const std::string path = w.dir + "/form.fpz";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    theForm.setFname(path);
    SilentProgress quiet;
    NoFieldWindows windows;
    theForm.read(windows, Device(), "D", quiet);
    for (int i = 0; i < Formular::maxPages; ++i) {
        resetFieldStore(theForm.store(i));
        theForm.page(i).setImage(nullptr);
    }
    theForm.pageCount = Formular::maxPages;
    theForm.flags = Formular::noPrinterSetup;
    w.boxes->clear();
    ::unlink(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& w = world();
    w.dir = fuzzWorkDir();
    w.boxes = new platform::ScriptedMessages;
    fieldInitMem();
    textFieldInitMem();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    if (data[0] & 1)
        read(data + 1, size - 1);
    else
        convert(data + 1, size - 1);
    return 0;
}
