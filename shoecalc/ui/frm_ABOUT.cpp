/*
 * Builds the About box as a grid, with a 48-pixel picture spanning two rows on the left and the
 * word-wrapped description and version line on the right. Its texts come from the form's language
 * entries, the installed version is appended, and any mouse press on the dialog accepts it.
 */
#include "frm_ABOUT.h"

#include "Images.h"
#include "pub_PUBLIC.h"

#include <QGridLayout>
#include <QLabel>

namespace shoecalc {

frm_ABOUT::frm_ABOUT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ABOUT"));
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setProperty("image", true);
    picture->setPixmap(vandrel::ImageIcon(QStringLiteral("WORKSTATION")).pixmap(48, 48));
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    auto* description = new QLabel(this);
    description->setObjectName(QStringLiteral("lbl_DESCRIPTION"));
    description->setWordWrap(true);
    layout->addWidget(description, 0, 1);
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("lbl_VER"));
    layout->addWidget(version, 1, 1);
    vandrel::ApplyFormTexts(this, m_form.Name());
    // This must follow ApplyFormTexts, because it reads the version label's language text back and
    // adds the version string after one space.
    version->setText(version->text() + " " + QString::fromStdString(pub_PUBLIC::InstalledVersionString()));
    // Clicks on the labels reach the box.
    for (QLabel* l : {picture, description, version}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(440);
}

void frm_ABOUT::mousePressEvent(QMouseEvent*) { accept(); }

}  // namespace shoecalc
