/*
 * Leads the user through the steps of one item's 3D conversion. The current step is m_page: the
 * button slots change it and updatePageUI then shows the matching page and buttons, while the 3D
 * page does the editing and saving. Finish, Cancel and removal put their outcome in m_result
 * before they call close(), because closeEvent decides by it whether to emit sglQuit or to take
 * the edits back. The wizard is hidden rather than destroyed, so showEvent and resetItem prepare
 * it for the next use.
 */
#include "threed/kx3dwizard.h"

#include "foundation/kxmessagebox.h"
#include "framework/base/kxlog.h"
#include "task/kxmtaskitem.h"
#include "threed/kx3deffectdialog.h"
#include "threed/kx3dintropage.h"
#include "threed/threedkeys.h"

#include <QShowEvent>
#include <QStackedLayout>

using enum Kx3DEffectDialog::Step;

namespace {

constexpr QSize kMinimumSize(640, 520);
constexpr QSize kSpacerSize(40, 20);
constexpr QMargins kFrameMargins(9, 9, 9, 9);
constexpr int kPagesStretch = 10;

QToolButton* makeButton(const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    return button;
}

} // namespace

Kx3dWizard::Kx3dWizard(KxmTaskItem* item, QWidget* parent)
    : KxDialog(parent, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_item(item)
{
    setSizingEnabled(true);
    setObjectName("Kx3dWizard");
    initUI();
    initData();
    initPage();
}

void Kx3dWizard::resetItem(KxmTaskItem* item)
{
    // Edits overwrite the confirmed script, so they would be recorded as the setting to return to.
    m_3dPage->dropEdits();
    m_item = item;
    m_introPage->setItem(item);
    m_3dPage->setItem(item);
    // Without this, closing the wizard on the new item would emit sglQuit for an outcome reached
    // on the former one.
    m_result = Result::Undecided;
    initPage();
}

KxMediaPreviewWidget* Kx3dWizard::previewWidget() const
{
    return m_3dPage->previewWidget();
}

void Kx3dWizard::initPage()
{
    m_page = Introduction;
    updatePageUI();
}

void Kx3dWizard::initData()
{
    connect(m_btnNext, &QToolButton::clicked, this, &Kx3dWizard::slotNext);
    connect(m_btnBack, &QToolButton::clicked, this, &Kx3dWizard::slotBack);
    connect(m_btnCancel, &QToolButton::clicked, this, &Kx3dWizard::slotCancel);
    connect(m_btnFinish, &QToolButton::clicked, this, &Kx3dWizard::slotFinish);
}

void Kx3dWizard::retranslate()
{
    setButtonTexts();
    m_introPage->retranslate();
    m_3dPage->retranslate();
}

void Kx3dWizard::reject()
{
    close();
}

void Kx3dWizard::slotNext()
{
    // A next step exists only after SourceLayout. In the other steps the button is hidden, and a
    // direct call leaves the step as it is.
    if (m_page == SourceLayout) {
        m_3dPage->set3DSrcTypeState(SourceLayout);
        m_page = Convert3DTo3D;
    } else {
        KX_LOG("kx3dwizard", "not next page");
    }
    updatePageUI();
    m_3dPage->restore3DDestTypeState(m_page);
}

void Kx3dWizard::slotBack()
{
    if (m_page == Convert3DTo3D) {
        m_3dPage->set3DDestTypeState(Convert3DTo3D);
        m_page = SourceLayout;
        updatePageUI();
        m_3dPage->restore3DSrcTypeState(SourceLayout);
        return;
    }
    // Read before initPage, which sets m_page to Introduction. Leaving Convert2DTo3D skips the
    // clearing below.
    const bool leavesSourceLayout = m_page == SourceLayout;
    initPage();
    if (leavesSourceLayout)
        m_3dPage->clear3DTypeState();
}

void Kx3dWizard::slotFinish()
{
    // A failed save leaves m_result untouched and the wizard open, so Finish can be pressed again.
    if (!m_3dPage->set3DFinish()) {
        KxMessageBox::info(tr("The 3D settings could not be saved. Make sure that the temporary folder can "
                              "be written to and that its disk is not full, then try again."),
                           {}, this, true);
        return;
    }
    m_result = Result::Finished;
    close();
}

void Kx3dWizard::slotCancel()
{
    m_result = Result::Dropped;
    // Comes before close(), since closeEvent emits sglQuit and its receiver reads the item's
    // properties.
    m_3dPage->set3DRestore();
    close();
}

void Kx3dWizard::slotChange2D3DModel()
{
    // The object names come from the form, so a button renamed there no longer matches. A direct
    // call has no sender, and its empty name matches no choice either.
    const QString choice = sender() ? sender()->objectName() : QString();
    if (choice == "btn2dto3d" || choice == "btn3dto3d") {
        m_page = choice == "btn2dto3d" ? Convert2DTo3D : SourceLayout;
        m_3dPage->initSrcMode();
        updatePageUI();
        m_3dPage->init3DSrcTypeState(m_page);
    } else if (choice == "btnRemove3d") {
        removeSetting();
    }
}

// A show made by the program starts a new showing; a spontaneous event, as when a minimized window
// is restored, leaves the edits in progress alone.
void Kx3dWizard::showEvent(QShowEvent* event)
{
    // Shown again without resetItem, the wizard must not undo an outcome that the host has been told of.
    if (m_result != Result::Undecided && !event->spontaneous()) {
        m_3dPage->dropEdits();
        m_3dPage->recordSetting();
    }
    KxDialog::showEvent(event);
}

// An undecided close counts as giving up: the edits are taken back and no signal is sent. Equal
// values of OriginalUrl and Script skip that step.
void Kx3dWizard::closeEvent(QCloseEvent* /*event*/)
{
    const KxmTaskItemData* data = m_item->data();
    if (m_result != Result::Undecided) {
        // The result may be that of an earlier showing, with edits made since.
        m_3dPage->dropEdits();
        emit sglQuit(m_item);
    } else if (data->propValue(ThreeDKey::OriginalUrl).toString()
               != data->propValue(ThreeDKey::Script).toString()) {
        m_3dPage->set3DRestore();
    }
    m_3dPage->stop();
    setVisible(false);
}

void Kx3dWizard::initUI()
{
    m_btnNext = makeButton("wizardBtnNext", this);
    m_btnBack = makeButton("wizardBtnBack", this);
    m_btnCancel = makeButton("wizardBtnCancel", this);
    m_btnFinish = makeButton("wizardBtnFinish", this);
    setButtonTexts();

    m_frame = new QFrame(this);
    m_frame->setObjectName("3dWizardFrame");
    m_introPage = new Kx3dIntroPage(m_item, this);
    m_3dPage = new Kx3DEffectDialog(m_item, this);
    m_pages = new QStackedLayout;
    m_pages->addWidget(m_introPage);
    m_pages->addWidget(m_3dPage);

    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(kSpacerSize.width(), kSpacerSize.height(), QSizePolicy::Expanding));
    for (QToolButton* button : {m_btnBack, m_btnNext, m_btnFinish, m_btnCancel})
        buttons->addWidget(button);

    auto* column = new QVBoxLayout(m_frame);
    column->setContentsMargins(kFrameMargins);
    // The stretch gives spare height to the pages, as the button row has none. Adding the stack
    // also makes m_frame the parent of both pages.
    column->addLayout(m_pages, kPagesStretch);
    column->addLayout(buttons);

    (new QHBoxLayout(this))->addWidget(m_frame);
    setMinimumSize(kMinimumSize);
}

void Kx3dWizard::setButtonTexts()
{
    m_btnNext->setText(tr("Next"));
    m_btnBack->setText(tr("Back"));
    m_btnCancel->setText(tr("Cancel"));
    m_btnFinish->setText(tr("Finish"));
    for (QToolButton* button : {m_btnNext, m_btnBack, m_btnCancel, m_btnFinish})
        button->setToolTip(button->text());
}

// Introduction shows just Cancel, SourceLayout adds Back and Next, and the two output steps show
// Back and Finish beside Cancel.
void Kx3dWizard::updatePageUI()
{
    const bool choosesOutput = m_page == Convert2DTo3D || m_page == Convert3DTo3D;
    m_btnBack->setVisible(m_page != Introduction);
    m_btnNext->setVisible(m_page == SourceLayout);
    m_btnFinish->setVisible(choosesOutput);

    if (m_page == Introduction) {
        m_introPage->removeBtnSettingVisible();
        m_pages->setCurrentWidget(m_introPage);
    } else {
        m_3dPage->setDepthVisible(choosesOutput);
        if (m_page == SourceLayout)
            m_3dPage->setSrcPage(true);
        m_pages->setCurrentWidget(m_3dPage);
    }
    m_3dPage->setCurrentStep(m_page);
}

void Kx3dWizard::removeSetting()
{
    const auto answer = KxMessageBox::question(tr("Are you sure you want to remove 3d conversion?"), {},
                                               QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this,
                                               QDialogButtonBox::No, true);
    if (answer != QDialogButtonBox::Ok)
        return;
    // Dropped serves for removal as well as for Cancel: the wizard merely tests whether a result
    // is Undecided, and the host reads the rest from the item.
    m_result = Result::Dropped;
    m_3dPage->remove3DEffect();
    close();
}
