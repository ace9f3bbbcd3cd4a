// The generator of a large station document for benchmarks and tests.
//
// The document holds park systems, parks and tracks with every track
// characteristic, a longitudinal profile on every track and, where the
// profile gives norms, one or two securing-norms calculations stored as
// Shoecalc stores them: calculated by shoecalc_model and written by its
// records. Tracks are added until the document in its on-disk form reaches
// about the target size (it stops after the track that reaches it). The
// foundation's writer of station documents writes it (vandrel::WriteStationFile
// in the on-disk form).
//
// The document depends only on the options: the pseudo-random sequence is
// our own, not the standard library's distributions, whose results differ
// between implementations. Nothing here reads an installation: the stored
// calculations use wagon 1 of the wagon list (kWagonLength), no locomotive,
// formula 1 and the default norm settings.
#pragma once

#include "Xml.h"
#include "cls_CALC.h"

#include <cstddef>
#include <string>

namespace genstation {

struct Options {
    std::size_t targetBytes = 5000000;
    int stationCode = 999001;  // 1 to 999999
};

// What the stored calculations were made with.
inline constexpr int kWagon = 1;                // position in the wagon list
inline constexpr float kWagonLength = 14.0f;    // the length that item begins with
inline constexpr int kLocomotive = 0;           // no locomotive
inline constexpr int kFormula = 1;
inline const shoecalc::NormSettings kSettings{};

struct Summary {
    int parkSystems = 0;
    int parks = 0;
    int tracks = 0;
    int calculations = 0;
};

// Builds the document. The caller owns it. Never fails for valid options;
// options out of range are the caller's to refuse (see ValidStationCode).
vandrel::XmlDoc Generate(const Options& options, Summary* summary = nullptr);

bool ValidStationCode(long long code);

}  // namespace genstation
