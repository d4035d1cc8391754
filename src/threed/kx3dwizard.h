#pragma once

#include "foundation/kxwidget.h"
#include "framework/base/export.h"

class Kx3DEffectDialog;
class Kx3dIntroPage;
class KxMediaPreviewWidget;
class KxmTaskItem;
class QStackedLayout;
class QToolButton;

/// Sets up, changes or removes the 3D conversion of one item. The host shows it, and on sglQuit reads
/// the outcome from the item's properties. Closing only hides it.
class KXEFFECTEDIT_EXPORT Kx3dWizard : public KxDialog
{
    Q_OBJECT

public:
    /// The item stays the host's, and must outlive the wizard's use of it.
    explicit Kx3dWizard(KxmTaskItem* item, QWidget* parent = nullptr);

    /// Starts afresh, on another item or the same one. Edits that were not confirmed are taken back.
    void resetItem(KxmTaskItem* item);
    KxMediaPreviewWidget* previewWidget() const;
    /// Returns to the first page.
    void initPage();
    /// Connects the four buttons, as the constructor has done: each call adds a set of connections.
    void initData();

    void retranslate() override;
    /// Escape acts as the window's close button.
    void reject() override;

signals:
    /// The wizard is closing after Finish, Cancel or Remove. A receiver may delete it only later.
    void sglQuit(KxmTaskItem* item);

public slots:
    void slotNext();
    void slotBack();
    void slotFinish();
    void slotCancel();
    /// Takes the choice of the first page from its sender.
    void slotChange2D3DModel();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Result { Undecided, Finished, Dropped };

    void initUI();
    void setButtonTexts();
    void updatePageUI();
    void removeSetting();

    int m_page = 0; ///< A Kx3DEffectDialog::Step.
    Result m_result = Result::Undecided;
    QToolButton* m_btnNext = nullptr;
    QToolButton* m_btnBack = nullptr;
    QToolButton* m_btnCancel = nullptr;
    QToolButton* m_btnFinish = nullptr;
    QFrame* m_frame = nullptr;
    Kx3dIntroPage* m_introPage = nullptr;
    KxmTaskItem* m_item;
    Kx3DEffectDialog* m_3dPage = nullptr;
    QStackedLayout* m_pages = nullptr;
};
