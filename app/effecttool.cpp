#include "app/effecttool.h"

#include "app/audiopreview.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "player/kxglvideoplayer.h"

namespace {

/// Room for a fair preview beside the panels.
constexpr QSize kDialogSize(1180, 760);

} // namespace

EffectTool::EffectTool(ItemList& items, QWidget* window)
    : QObject(window)
    , m_items(items)
    , m_window(window)
{}

bool EffectTool::isOpen() const
{
    return m_dialog && m_dialog->isVisible();
}

void EffectTool::open(KxmTaskItem& item)
{
    if (!isOpen() || m_item != &item) {
        if (isOpen())
            m_dialog->UpdateEffectEdit({}, nullptr);
        delete m_dialog;
        createDialog(item);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool EffectTool::close()
{
    return !isOpen() || m_dialog->close();
}

void EffectTool::createDialog(KxmTaskItem& item)
{
    using Dialog = KxEffectEditDialog;
    m_item = &item;
    m_dialog = new Dialog(m_window, true, &item);

    const auto store = [this, &item](const KxEffectModel* edited) { m_items.store(item, *edited); };
    connect(m_dialog, &Dialog::applyEffectEditData, this, store);
    connect(m_dialog, qOverload<const KxEffectModel*>(&Dialog::saveEffectEditData), this, store);
    connect(m_dialog, qOverload<const KxEffectModel*, int&>(&Dialog::saveEffectEditData), this, store);
    connect(m_dialog, &Dialog::ItemIsConvertting, this, [](bool& converting) { converting = false; });
    // The preview reads the subtitles from the model whenever it paints.
    connect(m_dialog, &Dialog::resetPlayerForSubtitleEffect, this, [this] {
        for (KxGlVideoPlayer* surface : m_dialog->findChildren<KxGlVideoPlayer*>())
            surface->update();
    });
    connect(m_dialog, &Dialog::windowClosed, m_dialog, &QObject::deleteLater);

    m_dialog->UpdateEffectEdit(sourceInfoOf(item), m_items.copyForEditing(item).release());
    new AudioPreview(*m_dialog, item);

    // The dialog keeps itself large enough for its panels, and the user's own size is kept as it was left.
    // Its frame is fitted into the screen as it opens.
    if (!m_dialog->widgetHelper()->hasRestoredSize())
        m_dialog->resize(kDialogSize);
}
