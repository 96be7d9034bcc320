// Arbitrary bytes as an initialisation file: keys read as texts and numbers,
// keys set in one edit and saved, and what was set read back as set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "profile_file.h"
#include "work_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = workFileWith("Zorvan.ini", data, size);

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
