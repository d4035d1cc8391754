#include "app/skin/skin.h"

#include "foundation/kxapplication.h"

#include <QFile>
#include <QStyle>

void applySkin()
{
    // The icons are drawn for a light window, whatever the desktop's theme.
    const QStyle* style = QApplication::setStyle("Fusion");
    QApplication::setPalette(style->standardPalette());
    QApplication::setWindowIcon(QIcon(":/icons/effect.svg"));

    QFile styleSheet(":/skin.qss");
    if (styleSheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    KxApplication::setSkin(KxSkin({
        {"tabitem_height", "50"},
        {"helpline_color", "255,214,10"},
        {"virtualline_color", "255,255,255"},
        {"activeitem_color", "255,255,255"},
    }));
}
