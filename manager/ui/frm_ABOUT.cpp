/*
 * Builds a fixed-width about dialog: a 64-pixel picture spanning four rows on the left,
 * word-wrapped title, description, version and developer labels on the right, and a default exit
 * button that accepts. Form texts are applied by the form's name before the version string and the
 * current year are appended.
 */
#include "frm_ABOUT.h"

#include "Images.h"
#include "pub_PUBLIC.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace manager {

frm_ABOUT::frm_ABOUT(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_ABOUT"));
    auto* layout = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setProperty("image", true);
    picture->setPixmap(vandrel::ImageIcon(QStringLiteral("WORKSTATION")).pixmap(64, 64));
    layout->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
    auto label = [&](const char* name, int row) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        layout->addWidget(l, row, 1);
        return l;
    };
    QLabel* title = label("lbl_TITLE", 0);
    QFont big = title->font();
    big.setBold(true);
    // The title is bold and 1.4 times the label's point size.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);
    label("lbl_DESCRIPTION", 1);
    QLabel* version = label("lbl_VER", 2);
    QLabel* developer = label("lbl_DEVELOPER", 3);
    auto* exit = new QPushButton(this);
    exit->setObjectName(QStringLiteral("cmd_EXIT"));
    exit->setDefault(true);
    layout->addWidget(exit, 4, 1, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    vandrel::ApplyFormTexts(this, m_form.Name());
    // Appends to the text just applied, so it must come after ApplyFormTexts.
    version->setText(version->text() + " " + QString::fromStdString(pub_PUBLIC::InstalledVersionString()));
    developer->setText(developer->text() + QString::number(QDate::currentDate().year()));
    setFixedWidth(520);
}

}  // namespace manager
