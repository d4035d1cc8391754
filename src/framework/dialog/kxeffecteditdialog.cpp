#include "framework/dialog/kxeffecteditdialog.h"

#include "effectdata/sourceinfo.h"
#include "foundation/kxmessagebox.h"
#include "framework/base/kxlog.h"
#include "framework/base/preferences.h"
#include "framework/dialog/kxeffectcontrolpanel.h"
#include "framework/dialog/kxsettingpanelcreator.h"
#include "preview/kxeffecteditplayer.h"
#include "task/kxmtaskitem.h"
#include "ui_effectdialog.h"

#include <QCloseEvent>
#include <QLayout>
#include <QTimer>
#include <QWindow>

using namespace std::chrono_literals;

namespace {

using Button = QDialogButtonBox;

constexpr char kLogSource[] = "kxeffecteditdialog";
constexpr QSize kMinimumSize(600, 500);
constexpr auto kWindowClosedDelay = 10ms;

/// Set on the model while Apply saves, when a question of the host's has no close to cancel.
constexpr char kNoCancelButton[] = "no_cancelbutton";

/// Null when there is no catalogue.
const char* firstEffectType()
{
    return KxEffectModel::s_EffectItems ? KxEffectModel::s_EffectItems->name : nullptr;
}

bool hostAnswersApply()
{
    return KxHostMode::is(KxHostMode::ConversionTask) || KxHostMode::is(KxHostMode::FixedTracks);
}

/// Qt grants a window's close unasked while another close is under way, even behind a modal question. A
/// click on the title bar would then take the dialog away, whatever the user goes on to answer.
class SecondCloseGuard : public QObject
{
public:
    explicit SecondCloseGuard(QWindow* window)
    {
        if (window)
            window->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

KxEffectEditDialog::KxEffectEditDialog(QWidget* parent, bool closeAccepts, void* taskItem)
    : KxDialog(parent,
               Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_ui(std::make_unique<Ui_effectDialog>())
    , m_panel(std::make_unique<KxEffectControlPanel>())
    , m_taskItem(static_cast<KxmTaskItem*>(taskItem))
    , m_closeAccepts(closeAccepts)
{
    createAndLayoutUI();
    connect(m_ui->buttonApply, &QPushButton::clicked, this, &KxEffectEditDialog::on_apply);
    connect(m_ui->buttonClose, &QPushButton::clicked, this, &KxEffectEditDialog::on_close);
    connect(KxApplication::lang(), &KxLang::langChanged, this, &KxEffectEditDialog::slotLangChanged);

    fitMinimumSizeToLayout();
    setSizingEnabled(true);
    setPlayDefault();
    widgetHelper()->enableRestoreFrameGeometry(true, true, true);
}

KxEffectEditDialog::~KxEffectEditDialog()
{
    // Editing ends while every part still stands, and the notice of its last write reaches the panels and
    // the preview but not this dialog, whose members are about to go.
    if (m_model)
        m_model->disconnect(this);
    m_player->closeEditor();
}

void KxEffectEditDialog::createAndLayoutUI()
{
    m_ui->setupUi(this);

    auto* left = new QHBoxLayout(m_ui->leftFrame);
    left->setContentsMargins({});
    left->setSpacing(0);
    left->addWidget(m_panel->tree());
    left->addWidget(m_panel->container());
    createPlayerWidget();

    connect(m_panel->container(), &KxEffectSettingContainer::resetPlayerForAudioEffect, m_player.get(),
            [this] {
                // While the panels move on, the player still has the previous item. The audio panel asks
                // again later unless the new item is to sound as its source does.
                if (m_player->model() == m_model.get())
                    m_player->slotResetPlayerForAudioEffect();
            });
    connect(m_panel->container(), &KxEffectSettingContainer::resetPlayerForSubtitle, this,
            &KxEffectEditDialog::resetPlayerForSubtitleEffect);
    connect(m_player.get(), &KxEffectEditPlayer::resetPalyerForAudioEffect, this,
            &KxEffectEditDialog::resetPalyerForAudioEffect);
    if (hostAnswersApply())
        connect(m_player.get(), &KxEffectEditPlayer::showDifferentHintMsgBox, m_player.get(),
                &KxEffectEditPlayer::slotShowDifferentHintMsgBox);
}

void KxEffectEditDialog::createPlayerWidget()
{
    m_player = std::make_unique<KxEffectEditPlayer>(m_ui->preViewFrame, Qt::WindowFlags(), false, false);
    m_player->setupLayout();
    auto* layout = new QHBoxLayout(m_ui->preViewFrame);
    layout->setContentsMargins({});
    layout->addWidget(m_player.get());
}

void KxEffectEditDialog::fitMinimumSizeToLayout()
{
    // A minimum that is set overrides the layout's own, and below that the widgets would lie on each other.
    // Nor does the layout's own count the lines of the labels that wrap, which a window has to.
    QSize needed = layout()->totalMinimumSize();
    if (layout()->hasHeightForWidth())
        needed.setHeight(std::max(needed.height(), layout()->totalHeightForWidth(needed.width())));

    // A side that differs from what was set here last was set by the host, whose minimum holds as well.
    const QSize current = minimumSize();
    if (current.width() != m_fittedMinimum.width())
        m_hostMinimum.setWidth(current.width());
    if (current.height() != m_fittedMinimum.height())
        m_hostMinimum.setHeight(current.height());
    m_fittedMinimum = kMinimumSize.expandedTo(needed).expandedTo(m_hostMinimum);
    setMinimumSize(m_fittedMinimum);
}

void KxEffectEditDialog::InitEffectDataModel(const EffectControlItem* items)
{
    KxSettingPanelCreator::Init(items);
}

void KxEffectEditDialog::UpdateEffectEdit(const QMap<QString, QVariant>& info, KxEffectModel* model)
{
    if (m_model) {
        m_player->closeEditor();
        m_model->disconnect(this);
        if (hasUnappliedChanges()) {
            m_model->editApplied = true;
            emit applyEffectEditData(m_model.get());
        }
    }
    setBtnApply(model && model->editByDefault());

    // The previous model lives until everyone has let go of it.
    std::unique_ptr<KxEffectModel> previous;
    if (model != m_model.get())
        previous = std::exchange(m_model, std::unique_ptr<KxEffectModel>(model));
    m_info = info;
    // The host made the model's items, with the saved defaults, before anyone knew the picture. Those that
    // do not fit it go now, before a panel shows them or the dialog counts them as the user's change.
    if (m_model && !displaySize(m_info).isEmpty())
        m_model->setPictureSize(displaySize(m_info));
    update_modelandinfo();
    previous.reset();

    if (m_model) {
        // The crop panel maps the area from one preview mode to the other, so it cannot wait for its turn.
        m_panel->container()->slotCreateItem(EffectType::Crop);
        m_model->setData(CropKey::Compare, isComparingPreview(), EffectType::Crop, kTypeItem);
    }
}

void KxEffectEditDialog::update_modelandinfo()
{
    setDialogTitle();
    m_panel->updateModelAndSourceInfo(m_model.get(), m_info);
    m_panel->selectItem(firstEffectType());
    if (m_model)
        connect(m_model.get(), &KxEffectModel::effectDataChanged, this,
                &KxEffectEditDialog::on_updateapplayui);

    m_player->UpdateEffectEdit(m_info, m_model.get());
    if (m_model)
        m_model->setCurrentItem(firstEffectType());
}

void KxEffectEditDialog::selectCurrentItem(const char* type)
{
    m_panel->selectItem(type);
}

void KxEffectEditDialog::setBtnApply(bool enable)
{
    m_ui->buttonApply->setEnabled(enable);
}

bool KxEffectEditDialog::hasUnappliedChanges() const
{
    // The button's own state, which a host that disables the whole dialog leaves alone.
    return m_ui->buttonApply->isEnabledTo(this);
}

void KxEffectEditDialog::setSourceAndProfileData(void* source, void* profile)
{
    m_sourceData = source;
    m_profileData = profile;
}

void KxEffectEditDialog::setPlayDefault()
{
    m_player->setPlayDefault();
}

void KxEffectEditDialog::slotLangChanged()
{
    m_ui->retranslateUi(this);
    m_player->retranslateUi();
    setDialogTitle();
}

void KxEffectEditDialog::setTitle(const QString& title)
{
    m_info.insert(SourceKey::DisplayName, title);
    setDialogTitle();
}

void KxEffectEditDialog::setDialogTitle()
{
    widgetHelper()->setAllWindowTitle(tr("Effect") + " - " + m_info.value(SourceKey::DisplayName).toString());
}

void KxEffectEditDialog::on_updateapplayui(const QString&, const QString& key, const QVariant&, int)
{
    if (key != ItemKey::SelectState)
        setBtnApply(true);
}

void KxEffectEditDialog::on_apply()
{
    if (!m_model)
        return;
    m_player->closeEditor();
    m_model->editApplied = true;
    m_model->resetEditByDefaultFlag();

    if (!hostAnswersApply()) {
        emit saveEffectEditData(m_model.get());
        return setBtnApply(m_rejectClose);
    }
    if (KxHostMode::is(KxHostMode::ConversionTask) && !prepareTaskItem())
        return;

    // The host may move the dialog to another item while a question or its own answer is under way.
    const QPointer<KxEffectModel> model = m_model.get();
    if (!model)
        return;
    model->setProperty(kNoCancelButton, true);
    if (saveWithResult() == Button::Yes)
        setBtnApply(false);
    if (model)
        model->setProperty(kNoCancelButton, false);
}

bool KxEffectEditDialog::prepareTaskItem()
{
    if (!m_taskItem)
        return false;
    if (m_taskItem->has3D()) {
        const QString question =
            tr("Video effect cannot take effect simultaneously with 3D conversion, remove 3D conversion?");
        if (KxMessageBox::question(question, {}, Button::Yes | Button::No, this, Button::No, true)
            != Button::Yes)
            return false;
        m_taskItem->data()->setPropValue(EffectKey::Has3D, false);
    }
    if (KxmTaskItem* movie = m_taskItem->parent())
        movie->data()->setDataDirty(true);
    return true;
}

int KxEffectEditDialog::saveWithResult()
{
    int answer = Button::Yes;
    if (m_model)
        emit saveEffectEditData(m_model.get(), answer);
    return answer;
}

bool KxEffectEditDialog::event(QEvent* event)
{
    const bool handled = KxDialog::event(event);
    // The panels are made one by one after the dialog has opened, and the host may have set a minimum of
    // its own before showing it.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        fitMinimumSizeToLayout();
    return handled;
}

void KxEffectEditDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would only hide the window, and ask nothing about the changes.
        QCloseEvent close;
        closeEvent(&close);
    } else if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        KxDialog::keyPressEvent(event);
    }
}

void KxEffectEditDialog::on_close()
{
    close();
}

void KxEffectEditDialog::closeEvent(QCloseEvent* event)
{
    // Hiding ends exec(), and the modality with it.
    const bool modal = windowModality() != Qt::NonModal;
    m_rejectClose = false;
    m_player->closeEditor();
    decideClose(event);
    if (!event->isAccepted())
        return;
    hide();
    if (!m_rejectClose && !modal)
        QTimer::singleShot(kWindowClosedDelay, this, &KxEffectEditDialog::slotEmitWindowClosed);
}

void KxEffectEditDialog::decideClose(QCloseEvent* event)
{
    if (hasUnappliedChanges() && KxHostMode::is(KxHostMode::ConversionTask)) {
        if (receivers(SIGNAL(ItemIsConvertting(bool&))) != 1) {
            KxDialog::closeEvent(event);
            return KX_LOG(kLogSource);
        }
        bool converting = false;
        emit ItemIsConvertting(converting);
        if (converting) {
            // The host asks its own question.
            const SecondCloseGuard guard(windowHandle());
            const int answer = saveWithResult();
            return event->setAccepted(answer == Button::Yes || answer == Button::No);
        }
    }
    if (hasUnappliedChanges() && !offerToSave())
        return event->ignore();

    event->setAccepted(m_closeAccepts);
    if (!m_closeAccepts)
        hide();
}

bool KxEffectEditDialog::offerToSave()
{
    const SecondCloseGuard guard(windowHandle());
    const auto answer =
        KxMessageBox::question(tr("Do you want to save the changes?"), {},
                               Button::Yes | Button::No | Button::Cancel, this, Button::No, true);
    if (answer == Button::Yes && m_model) {
        m_model->editApplied = true;
        if (KxHostMode::is(KxHostMode::ConversionTask))
            saveWithResult();
        else
            emit saveEffectEditData(m_model.get());
    }
    return answer == Button::Yes || answer == Button::No;
}

void KxEffectEditDialog::slotEmitWindowClosed()
{
    emit windowClosed();
}
