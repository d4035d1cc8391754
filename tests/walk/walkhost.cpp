/*
 * Plays the program around the two tools: it opens one on a random item, moves it to others, and
 * puts what the dialog hands back into the item list. The dialog edits a copy of the item's model,
 * while the wizard gets the item itself, so its effect is judged by comparing the 3D conversion
 * before and after. Whatever breaks a rule goes to the journal as a fault.
 */
#include "walk/walkhost.h"

#include "foundation/kxapplication.h"
#include "threed/threedkeys.h"
#include "walk/journal.h"

#include <QDialogButtonBox>
#include <QFile>

namespace {

/// Any smaller, and the preview covers some of the panels' controls.
constexpr QSize kWindowSize(860, 640);

/// Marks every text of ours, and leaves Qt's own alone: some of those are formats and key names.
class MarkingTranslator : public QTranslator
{
public:
    // A translator that has loaded no file calls itself empty, and installing an empty one sends
    // no LanguageChange event.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        // A null string means "not found": the context QFileDialog gets one and keeps Qt's text,
        // while "Apply" in a context that starts with K becomes "~Apply".
        return context[0] == 'Q' && context[1] != 't' ? QString() : '~' + QString(text);
    }
};

QString nameOf(const KxmTaskItem& item)
{
    return item.url().section('/', -1);
}

} // namespace

// Reads the script's content, not its path, so that a script rewritten in place counts as a
// change. A missing, unreadable or empty script gives an empty one with the conversion still on.
WalkHost::Conversion3D WalkHost::Conversion3D::of(const KxmTaskItem& item)
{
    if (!item.has3D())
        return {};
    QFile script(item.data()->propValue(ThreeDKey::Script).toString());
    return {true, script.exists() && script.open(QIODevice::ReadOnly) ? script.readAll() : QByteArray()};
}

// There must be at least one video, as m_item points at the first item from the start and is never
// null.
WalkHost::WalkHost(const QList<VideoFile>& videos, Dice& dice)
    : m_dice(dice)
    , m_items(videos)
    , m_item(&m_items.at(0))
{
    for (int row = 0; row < m_items.count(); ++row) {
        KxmTaskItemData& data = *m_items.at(row).data();
        data.effectData()->multiTrackSelection = dice.oneIn(3);
        data.setConvertParam(kFrameSizeParam, dice.pick<QString>({"", "auto", "ignore_me", "200x150"}));
    }
}

WalkHost::~WalkHost()
{
    // Done while all members are alive: left to themselves, the translator and the pointers to the
    // model and preview would go before the tools.
    destroyTool();
}

// A tool that was closed but not destroyed counts as no window, so it may be shown again by
// openTool().
QWidget* WalkHost::window() const
{
    QWidget* tool = m_dialog ? static_cast<QWidget*>(m_dialog.get()) : m_wizard.get();
    return tool && tool->isVisible() ? tool : nullptr;
}

// With six items, the first two come up one time in three each, and the others one time in twelve.
KxmTaskItem& WalkHost::pickItem()
{
    // The first two have the most to edit.
    return m_items.at(m_dice.below(m_dice.oneIn(2) ? 2 : m_items.count()));
}

void WalkHost::openTool()
{
    // Has to come first, while m_item and the wizard still belong to the outcome that is checked.
    checkWizardOutcome();
    const bool wantsWizard = m_dice.oneIn(2);
    // A tool of the other kind must go, since there is one at a time. One of the same kind is used
    // again half the time.
    if (wantsWizard != bool(m_wizard) || m_dice.oneIn(2))
        destroyTool();

    if (wantsWizard)
        showItemInWizard(pickItem());
    else
        showItemInDialog(pickItem());
    QWidget* tool = wantsWizard ? static_cast<QWidget*>(m_wizard.get()) : m_dialog.get();
    tool->resize(kWindowSize);
    tool->show();
}

void WalkHost::destroyTool()
{
    if (m_dialog || m_wizard)
        Journal::note("  the host destroys the tool");
    m_dialog.reset();
    m_wizard.reset();
}

void WalkHost::interrupt()
{
    if (m_dice.oneIn(3)) {
        changeLanguage();
    } else if (m_dialog) {
        if (m_dice.oneIn(6)) {
            Journal::note("  the host takes the item away");
            delete m_audioPreview;
            m_dialog->UpdateEffectEdit({}, nullptr);
        } else {
            showItemInDialog(pickItem());
        }
    } else if (window()) {
        // Both are taken now, because showItemInWizard() sets m_item and m_conversionBefore anew.
        const KxmTaskItem& left = *m_item;
        const Conversion3D before = m_conversionBefore;
        showItemInWizard(pickItem());
        if (Conversion3D::of(left) != before)
            Journal::fail("The wizard has changed the conversion of an item that it was taken from");
    }
}

void WalkHost::createDialog()
{
    using Dialog = KxEffectEditDialog;
    Journal::note("  the host makes a dialog");
    m_dialog = std::make_unique<Dialog>(&m_mainWindow, m_dice.oneIn(2), m_item);

    Dialog* dialog = m_dialog.get();
    connect(dialog, &Dialog::applyEffectEditData, this, &WalkHost::store);
    connect(dialog, qOverload<const KxEffectModel*>(&Dialog::saveEffectEditData), this,
            [this](const KxEffectModel* edited) {
                if (m_dice.oneIn(5))
                    m_dialog->slotRejectClose();
                else
                    store(edited);
            });
    // The answer is left as the dialog set it when the changes are stored.
    connect(dialog, qOverload<const KxEffectModel*, int&>(&Dialog::saveEffectEditData), this,
            [this](const KxEffectModel* edited, int& answer) {
                if (m_dice.oneIn(5))
                    answer = m_dice.oneIn(2) ? QDialogButtonBox::No : QDialogButtonBox::Cancel;
                else
                    store(edited);
            });
    connect(dialog, &Dialog::ItemIsConvertting, this,
            [this](bool& converting) { converting = m_dice.oneIn(5); });
}

void WalkHost::showItemInDialog(KxmTaskItem& item)
{
    if (!m_dialog) {
        // The dialog's constructor takes m_item, so a new dialog needs it set beforehand.
        m_item = &item;
        createDialog();
    }
    Journal::note("  the host shows " + nameOf(item));
    delete m_audioPreview;

    // Unapplied changes are handed back only during the call, too late for a copy of the same item.
    if (&item == m_item && m_model)
        m_dialog->UpdateEffectEdit({}, nullptr);
    // Copied after the call above, so that it holds the changes that call may have stored.
    KxEffectModel* copy = m_items.copyForEditing(item).release();
    m_dialog->UpdateEffectEdit(sourceInfoOf(item), copy);
    // Item and model change only after the call: during it the dialog may hand back the old model,
    // which store() compares with m_model and writes to m_item.
    m_item = &item;
    m_model = copy;
    m_audioPreview = new AudioPreview(*m_dialog, item);

    if (m_dialog->findChild<QWidget*>("buttonApply")->isEnabled())
        Journal::fail("Opening an item has switched Apply on");
}

void WalkHost::store(const KxEffectModel* edited)
{
    // Storing another model would put its edits into the wrong item.
    if (edited != m_model)
        return Journal::fail("The dialog hands back a model that is not the item's");
    for (int row = 0; row < edited->childCount(EffectType::Watermark); ++row) {
        if (edited->data(WatermarkKey::Ignore, EffectType::Watermark, row).toBool())
            Journal::fail("A watermark is stored as hidden behind its editor");
    }
    m_items.store(*m_item, *edited);
}

void WalkHost::showItemInWizard(KxmTaskItem& item)
{
    Journal::note("  the host opens the wizard on " + nameOf(item));
    m_item = &item;
    if (m_wizard) {
        m_wizard->resetItem(&item);
    } else {
        m_wizard = std::make_unique<Kx3dWizard>(&item, &m_mainWindow);
        // Connected once, when the wizard is made; a wizard that is used again keeps the
        // connection.
        connect(m_wizard.get(), &Kx3dWizard::sglQuit, this, [this] { m_wizardQuit = true; });
    }
    m_conversionBefore = Conversion3D::of(item);
    // Cleared last, so that a quit signalled while the item changes does not count for the new
    // one.
    m_wizardQuit = false;
}

// A change is in order once the wizard has signalled that it quit. Without that signal, the
// conversion must equal the one noted when the item was shown.
void WalkHost::checkWizardOutcome()
{
    if (!m_wizard)
        return;
    const Conversion3D conversion = Conversion3D::of(*m_item);
    if (conversion.on && conversion.script.isEmpty())
        Journal::fail("The item has a 3D conversion, but no script");
    if (!m_wizardQuit && conversion != m_conversionBefore)
        Journal::fail("The wizard has changed the item's conversion without saying so");
}

void WalkHost::changeLanguage()
{
    Journal::note("  the host changes the language");
    // Every second call goes back to plain texts: a translator that is destroyed removes itself
    // from the application.
    m_translator = m_translator ? nullptr : std::make_unique<MarkingTranslator>();
    if (m_translator)
        QCoreApplication::installTranslator(m_translator.get());
    KxApplication::lang()->announceChange();
}
