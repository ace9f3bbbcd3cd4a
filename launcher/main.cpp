// Stelvar: applies a program update that the station manager downloaded and
// left pending, empties the temporary folder, starts the station manager and
// ends. It has no window and shows no message in any case: a refused update
// is recorded for the station manager, which tells the user at its start.
#include "UpdatePackage.h"
#include "pub_INI.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        // Files only: a folder stays, and a file that cannot go is passed over.
        if (it->is_symlink(ignored) || it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);

    pub_SHELL::InstanceGuard instance("Stelvar");
    if (!instance.TryAcquire()) return 0;

    const std::string tmp = pub_PATH::TmpPath();
    QDir().mkpath(QString::fromStdString(tmp));

    const std::string update = pub_INI::GetIni("Stationdesk", "UpdateFile");
    if (!update.empty()) {
        // Only an update signed with the installation's key, every file of it
        // listed and unchanged, is moved in; nothing of a refused one is.
        std::string reason;
        const std::string base = pub_PATH::BasePath();
        if (!vandrel::update::Apply(update, base, base + vandrel::update::kPublicKeyFile, reason))
            pub_INI::SetIni("Stationdesk", "UpdateRefused", reason);
        // Cleared whatever came of it, so that an update is tried once.
        pub_INI::SetIni("Stationdesk", "UpdateFile", "");
    }

    // A Tmp that is a link would empty whatever folder it points to.
    if (!pub_PATH::IsThroughLink(tmp)) EmptyFolder(tmp);

    const std::string manager = pub_PATH::BasePath() + "Stationdesk" + pub_PATH::ExecutableSuffix();
    if (QFileInfo::exists(QString::fromStdString(manager)))
        pub_SHELL::StartProgram("Stationdesk", "", pub_SHELL::WindowState::Maximized);
    return 0;
}
