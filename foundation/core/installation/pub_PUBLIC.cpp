/*
 * Reports the version built into the program, or the installation's own recorded version when that
 * text reads as a version.
 */
#include "pub_PUBLIC.h"

#include "UpdatePackage.h"
#include "pub_PATH.h"

namespace pub_PUBLIC {

int VersionMajor() { return VANDREL_VERSION_MAJOR; }
int VersionMinor() { return VANDREL_VERSION_MINOR; }
int VersionRevision() { return VANDREL_VERSION_PATCH; }

std::string VersionString() {
    return std::to_string(VersionMajor()) + "." + std::to_string(VersionMinor()) + "." +
           std::to_string(VersionRevision());
}

std::string InstalledVersionString() {
    const std::string installed = vandrel::update::InstalledVersion(pub_PATH::BasePath());
    // Only a version is shown, never whatever else the file might hold.
    const bool version = installed != "0" && installed.size() <= 32 &&
                         installed.find_first_not_of("0123456789.") == std::string::npos;
    // "5.4.1" is shown as it is; "0", a text over 32 characters or one with any character besides
    // digits and dots gives the built-in version.
    return version ? installed : VersionString();
}

}  // namespace pub_PUBLIC
