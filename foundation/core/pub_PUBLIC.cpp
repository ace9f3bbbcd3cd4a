/*
 * Reports the version built in from the VANDREL_VERSION_* macros, as numbers or as
 * "major.minor.patch" text.
 */
#include "pub_PUBLIC.h"

namespace pub_PUBLIC {

int VersionMajor() { return VANDREL_VERSION_MAJOR; }
int VersionMinor() { return VANDREL_VERSION_MINOR; }
int VersionRevision() { return VANDREL_VERSION_PATCH; }

std::string VersionString() {
    return std::to_string(VersionMajor()) + "." + std::to_string(VersionMinor()) + "." +
           std::to_string(VersionRevision());
}

}  // namespace pub_PUBLIC
