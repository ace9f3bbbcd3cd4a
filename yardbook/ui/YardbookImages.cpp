/*
 * Builds the editor's icons: tree and toolbar images loaded from the :/yardbook/images PNG
 * resources, and check or radio marks painted by the current application style. Tree images are
 * looked up by index in a fixed name table. An out-of-range index or an unknown command gives a
 * null QIcon.
 */
#include "YardbookImages.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

namespace yardbook::ui {
namespace {

QPixmap Picture(const QString& name) { return QPixmap(QStringLiteral(":/yardbook/images/") + name + ".png"); }

const char* const kTreeNames[] = {"station", "parksystem", "parksystem_open", "park", "park_open",
                                  "track",   "track_main", "track_inactive"};

}  // namespace

QIcon TreeImage(int index) {
    // A negative index or one past the table gives a null icon and never reads outside kTreeNames.
    if (index < 0 || index >= static_cast<int>(std::size(kTreeNames))) return {};
    return QIcon(Picture(kTreeNames[index]));
}

QIcon TreeImage(int normal, int selected) {
    QIcon icon = TreeImage(normal);
    if (selected != normal) {
        // One picture serves both the Selected and Active modes. Equal indexes skip this step and
        // keep a single picture.
        const QPixmap picture = TreeImage(selected).pixmap(16, 20);
        icon.addPixmap(picture, QIcon::Selected);
        icon.addPixmap(picture, QIcon::Active);
    }
    return icon;
}

QIcon CommandImage(int command) {
    switch (command) {
        case 129: return QIcon(Picture("add"));
        case 130: return QIcon(Picture("edit"));
        case 131: return QIcon(Picture("delete"));
        case 132: return QIcon(Picture("up"));
        case 133: return QIcon(Picture("down"));
        // The command numbers match kAdd to kDown and kCalculate in ViewContext.h.
        case 138: return QIcon(Picture("calculate"));
    }
    return {};
}

QIcon MarkImage(bool radio, bool marked) {
    // The marks are the desktop style's own, so they look like its buttons.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionButton option;
    // A 14×14 rect inside the 16×16 pixmap leaves a one-pixel transparent border.
    option.rect = QRect(1, 1, 14, 14);
    option.state = QStyle::State_Enabled | (marked ? QStyle::State_On : QStyle::State_Off);
    QApplication::style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                                         &option, &painter);
    painter.end();
    return QIcon(picture);
}

}  // namespace yardbook::ui
