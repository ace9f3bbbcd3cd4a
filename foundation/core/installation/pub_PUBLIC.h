// The version of the running program.
#pragma once

#include <string>

namespace pub_PUBLIC {

int VersionMajor();
int VersionMinor();
int VersionRevision();
// "5.3.12": major, minor and revision as plain decimals joined by ".".
std::string VersionString();
// The version the About boxes show: the installation's VERSION file, which
// an applied update renews, else VersionString().
std::string InstalledVersionString();

}  // namespace pub_PUBLIC
