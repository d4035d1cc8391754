/*
 * Keeps the settings panels in a stack, findable by effect type, and shows the page of the chosen
 * type. A panel is made either in its turn on a timer or on demand when its type is selected or
 * checked. Both ways run through slotCreateItem, which has the panel creator make it and then
 * binds it to the stored model and source information. A new model goes to the panels already
 * there and is kept for those still to come.
 */
#include "framework/dialog/kxeffectsettingcontainer.h"

#include "effectdata/sourceinfo.h"
#include "foundation/kxapplication.h"
#include "framework/dialog/kxsettingpanelcreator.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr auto kFirstPanelDelay = 100ms;
constexpr auto kNextPanelDelay = 300ms;

/// A host may add pages that are no settings panels.
KxEffectSettingBase* asPanel(QWidget* page)
{
    return qobject_cast<KxEffectSettingBase*>(page);
}

} // namespace

KxEffectSettingContainer::KxEffectSettingContainer(QWidget* parent, bool window, const char* objectName)
    : KxWidget(parent, window ? Qt::Window | Qt::WindowCloseButtonHint : Qt::WindowFlags(), window, false)
    , m_stack(new QStackedWidget(this))
    , m_window(window)
{
    setObjectName(QString(objectName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_stack);

    connect(KxApplication::lang(), &KxLang::langChanged, this, &KxEffectSettingContainer::slotLangChanged);
    QTimer::singleShot(kFirstPanelDelay, this, &KxEffectSettingContainer::slotDelayCreateItems);
}

bool KxEffectSettingContainer::addItem(const char* type, QWidget* panel)
{
    if (!type || !*type || !panel)
        return false;
    m_stack->addWidget(panel);
    m_panels.insert(type, panel);
    if (KxEffectSettingBase* settings = asPanel(panel))
        connect(this, &KxEffectSettingContainer::changeToItem, settings, &KxEffectSettingBase::on_selectItem);
    return true;
}

QWidget* KxEffectSettingContainer::takeAt(const char* type)
{
    // An unknown type yields null. A panel taken out remains a child of the stack, and would be
    // deleted with it, until the caller gives it another parent.
    QWidget* panel = m_panels.take(type);
    if (panel)
        m_stack->removeWidget(panel);
    return panel;
}

void KxEffectSettingContainer::setTitle(QWidget* panel)
{
    const KxEffectSettingBase* settings = asPanel(panel);
    if (!settings || !widgetHelper() || !widgetHelper()->isSetUpForWindow())
        return;
    // A text of Crop and a display name of a.mp4 give the title Crop-a.mp4; without a name the
    // text stands alone.
    QString title = Catalogue::translate(settings->text());
    if (!m_displayName.isEmpty())
        title += '-' + m_displayName;
    widgetHelper()->setAllWindowTitle(title);
}

void KxEffectSettingContainer::updateModelAndSourceInfo(KxEffectModel* model,
                                                        const QMap<QString, QVariant>& info)
{
    // Stored before the loop, since bind reads both members, and so it does for a panel created
    // later.
    m_model = model;
    m_sourceInfo = info;
    for (QWidget* panel : m_panels.values())
        bind(panel);
    m_displayName = info.value(SourceKey::DisplayName).toString();
}

void KxEffectSettingContainer::bind(QWidget* panel)
{
    if (KxEffectSettingBase* settings = asPanel(panel)) {
        settings->setSourceInfo(m_sourceInfo);
        settings->setModel(m_model);
    }
}

void KxEffectSettingContainer::slotChangeItem(const QString& newitem_type, const QString&)
{
    slotCreateItem(newitem_type);
    QWidget* panel = findItem(newitem_type);
    if (!panel)
        return;
    m_stack->setCurrentWidget(panel);
    setTitle(panel);
    if (isHidden())
        show();
    emit changeToItem(newitem_type);
}

void KxEffectSettingContainer::slotItemChecked(const QString& type, bool bChecked)
{
    // Made a moment later, the panel would start from the state that the model has yet to give up.
    slotCreateItem(type);
    KxEffectSettingBase* panel = asPanel(findItem(type));
    if (!panel)
        return;
    // Skipped for the page already in front, so that changeToItem is not sent again for it.
    if (panel != m_stack->currentWidget())
        slotChangeItem(panel->type(), {});
    panel->slotSetEnable(bChecked);
}

void KxEffectSettingContainer::slotLangChanged()
{
    for (QWidget* panel : std::as_const(m_panels)) {
        if (KxEffectSettingBase* settings = asPanel(panel))
            settings->retranslateUi();
    }
    setTitle(m_stack->currentWidget());
}

void KxEffectSettingContainer::slotEnable(bool bEnable)
{
    m_stack->setEnabled(bEnable);
}

void KxEffectSettingContainer::closeEvent(QCloseEvent* event)
{
    if (!m_window)
        return KxWidget::closeEvent(event);
    // The window is only hidden, so its panels survive, and slotChangeItem can show it again.
    event->ignore();
    hide();
}

void KxEffectSettingContainer::slotCreateItem(const QString& item_type)
{
    if (findItem(item_type))
        return;
    KxSettingPanelCreator::getInstance()->createSetting(KxEffectModel::s_EffectItems, this, item_type);
    // Looked up again because the creator has to register the panel through addItem; if it made
    // none, bind does nothing.
    bind(findItem(item_type));
}

void KxEffectSettingContainer::slotDelayCreateItems()
{
    // Each pass makes one panel and books the next, which starts over from the first record and
    // skips the types that have theirs. With A, B and C, and B selected early, A comes after about
    // 100 ms, C about 300 ms later, and one more pass finds nothing and ends the chain.
    for (const EffectControlItem& record : Catalogue::enabledRecords(KxEffectModel::s_EffectItems)) {
        if (!findItem(record.name)) {
            slotCreateItem(record.name);
            QTimer::singleShot(kNextPanelDelay, this, &KxEffectSettingContainer::slotDelayCreateItems);
            return;
        }
    }
}
