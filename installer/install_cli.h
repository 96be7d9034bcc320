// tarvikinstall's command line: "--help" and the distribution directory,
// and the check that the directory holds a distribution at all.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace install {

// Reads the arguments after the program name. A distribution directory
// given goes into `directory`. When the installer must end before its
// dialog (help shown, a wrong argument), the exit code; the texts go to
// `out` (help) and `err` (faults) in UTF-8.
std::optional<int> readCommandLine(int argc, const char* const* argv, std::string& directory,
                                   std::ostream& out, std::ostream& err);

// The usage text, Windows-1252.
std::string usageText();

// Whether `directory` holds a distribution: at least one of the files the
// installer copies.
bool isDistribution(const std::string& directory);

// What the installer says when started without a distribution,
// Windows-1252.
std::string noDistributionText(const std::string& directory);

} // namespace install
