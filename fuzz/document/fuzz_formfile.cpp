// Arbitrary bytes as a form file for Formular::read: header area, text part
// and image records. The first byte chooses the variant (odd: system-
// dependent, made under the display "D"; even: portable). Whatever the
// bytes, the read ends with 0 or a message (22, 23, 41, 31 ...) and never
// crashes, reads out of bounds, leaks or takes memory without bound. The
// document reads without an application: the fields get no windows.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "device.h"
#include "fieldsto.h"
#include "formular.h"
#include "image.h"
#include "scripted_messages.h"
#include "work_dir.h"

using namespace zorvan;

namespace {

// The display the system-dependent variant was made under.
constexpr const char* kDisplay = "D";

struct World {
    std::string dir;
    platform::ScriptedMessages* boxes = nullptr;
};

World& world() {
    static World w;
    return w;
}

// Empties the form again for the next input.
void resetForm() {
    theForm.clear();
    world().boxes->clear();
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
    World& w = world();
    const std::string path = w.dir + ((data[0] & 1) ? "/form.fsa" : "/form.fpo");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    theForm.setFname(path);
    SilentProgress quiet;
    NoFieldWindows windows;
    theForm.read(windows, Device(), kDisplay, quiet);
    resetForm();
    ::unlink(path.c_str());
    return 0;
}
