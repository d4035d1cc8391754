#pragma once

#include "ui_kx3dintropage.h"

class KxmTaskItem;

/// The first page of the 3D wizard: 2D to 3D, 3D to 3D and, for an item that has a 3D setting, its
/// removal. The page decides nothing; its buttons go to the wizard.
class Kx3dIntroPage : public QWidget
{
    Q_OBJECT

public:
    /// The parent must be the wizard.
    Kx3dIntroPage(KxmTaskItem* item, QWidget* parent);

    void setItem(KxmTaskItem* item) { m_item = item; }
    void retranslate();
    /// Offers the removal only while there is something to remove.
    void removeBtnSettingVisible();

private:
    void initConnect();
    /// A button's own text cannot wrap or have a heading, so a frame of labels becomes its face.
    static void setButtonText(QToolButton* button, QFrame* frame);

    KxmTaskItem* m_item;
    Ui_infro ui;
};
