// How well the detector's fields meet a page's truth: a found field is right
// when it covers the same place as a true one (half of their union in
// common); per kind, the share of true fields found (recall) and of found
// fields that are true (precision); and how far the left and the bottom
// edge of each right field lie from the truth.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "field_detect.h"
#include "scanned_form.h"

using namespace zorvan;

namespace formgen {

struct KindCount {
    int truth = 0, found = 0;
    int truthFound = 0; // true fields with a found one
    int foundTrue = 0;  // found fields with a true one
};

struct Score {
    std::array<KindCount, detect::kFieldKinds> kinds{};
    // Distances of the right fields' left and bottom edges, per true kind.
    std::array<std::vector<double>, detect::kFieldKinds> edgesMm;

    void add(const std::vector<TruthField>& truth, const std::vector<detect::FoundField>& found);
    void add(const Score& other);
    KindCount all() const;
    // The 95th percentile of the edge distances, of all kinds or of one.
    double edge95Mm() const;
    double edge95Mm(detect::FieldKind kind) const;
};

double recall(const KindCount& c);
double precision(const KindCount& c);
const char* kindName(detect::FieldKind kind);

// The fields of the picture file at `path`, read as the program reads a
// scan into a page image, on A4 paper.
detect::Detection detectInFile(const std::string& path);

} // namespace formgen
