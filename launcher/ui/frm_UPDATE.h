// The small window Stelvar shows while it applies a program update: what is
// being done and a bar that moves while the files are checked and moved in.
#pragma once

#include "FormTexts.h"

#include <QWidget>

#include <string>

class QProgressBar;

namespace launcher {

class frm_UPDATE : public QWidget {
    Q_OBJECT
public:
    explicit frm_UPDATE(QWidget* parent = nullptr);

    // Applies the update (vandrel::update::Apply) on a thread of its own
    // while the window shows; true when it was applied, else `reason` holds
    // the tagged reason of the refusal. The window is closed afterwards.
    bool Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
               std::string& reason);

private:
    vandrel::FormScope m_form{"frm_UPDATE"};
    QProgressBar* m_bar;
};

}  // namespace launcher
