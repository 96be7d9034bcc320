// Arbitrary bytes as an initialisation file: keys read as texts and numbers,
// keys set in one edit and saved, and what was set read back as set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "profile_file.h"

namespace {

// On a memory file system where there is one, so that the flushes of the
// safe save cost nothing and the fuzzer gets on.
const std::string& workDir() {
    static const std::string dir = [] {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzziniXXXXXX";
        return std::string(mkdtemp(pattern.data()));
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = workDir() + "/Zorvan.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    platform::ProfileFile ini(file);
    ini.getString("Zorvan", "Daten", "", 79);
    ini.getInt("Zorvan", "FarbeLoByte", 7);
    ini.getString("boot.description", "display.drv", "x", 63);
    ini.set("Zorvan", "Daten", "/neu");
    ini.set("Andere", "Schl\xfcssel", "2");
    if (!ini.save())
        return 0;
    const platform::ProfileFile again(file);
    if (again.getString("Zorvan", "Daten", "", 79) != "/neu" ||
        again.getInt("Andere", "Schl\xfcssel", 0) != 2)
        std::abort();
    return 0;
}
