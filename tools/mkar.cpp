// mkar: makes an installation archive from files.
//
//   mkar [-0|-4] ARCHIVE FILE...
//
// Each FILE becomes a member named as given (a relative path), with the
// file's modification time and permissions; -0 stores every member, -4
// writes -lh4- (4096-byte window) instead of -lh5-.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>

#include "arbuild.h"

int main(int argc, char** argv) {
    arbuild::Method method = arbuild::Method::Auto;
    int at = 1;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] != 0; ++at) {
        std::string option = argv[at];
        if (option == "-0")
            method = arbuild::Method::Stored;
        else if (option == "-4")
            method = arbuild::Method::Lh4;
        else {
            std::cerr << "mkar: unknown option " << option << "\n";
            return 2;
        }
    }
    if (argc - at < 1) {
        std::cerr << "usage: mkar [-0|-4] ARCHIVE FILE...\n";
        return 2;
    }
    const std::string archive = argv[at++];
    std::vector<arbuild::Member> members;
    for (; at < argc; ++at) {
        std::ifstream in(argv[at], std::ios::binary);
        if (!in) {
            std::cerr << "mkar: cannot read " << argv[at] << "\n";
            return 1;
        }
        arbuild::Member member{argv[at], {std::istreambuf_iterator<char>(in), {}}};
        // The file's date and permissions travel with it, as in any archive.
        struct stat info {};
        if (::stat(argv[at], &info) == 0) {
            member.mtime = info.st_mtime;
            member.mode = static_cast<std::uint32_t>(info.st_mode);
        }
        members.push_back(std::move(member));
    }
    std::vector<unsigned char> bytes;
    try {
        bytes = arbuild::buildArchive(members, method);
    } catch (const std::exception& e) {
        std::cerr << "mkar: " << e.what() << "\n";
        return 1;
    }
    // Write beside the target and rename, so a failed run leaves any earlier
    // archive intact.
    const std::string temporary = archive + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "mkar: cannot write " << archive << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), archive.c_str()) != 0) {
        std::cerr << "mkar: cannot write " << archive << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
