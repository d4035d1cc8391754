/*
 * Binds a settings panel to an effect model and gives it guarded access to the values of its own
 * type. setModel() announces each binding through dataReady, which reaches the panel's
 * slotdataReady(); followModel() then brings later changes to slotDataChanged(). Reads and writes
 * go through stored() and store(), which tolerate a missing model. Dialogs run through
 * staysOnItemDuring(), since the model or the panel itself may be gone when they close.
 */
#include "framework/base/kxeffectsettingbase.h"

#include "effectdata/sourceinfo.h"
#include "foundation/kxmessagebox.h"
#include "foundation/kxpaths.h"

#include <QDir>
#include <QPushButton>

KxEffectSettingBase::KxEffectSettingBase(const char* type, QWidget* parent, const char* objectName)
    : QWidget(parent)
    , m_type(type)
{
    setObjectName(QString(objectName));
    // The slot is virtual and the signal is emitted only after construction, so the override of
    // the derived panel runs.
    connect(this, &KxEffectSettingBase::dataReady, this, &KxEffectSettingBase::slotdataReady);
}

void KxEffectSettingBase::setModel(KxEffectModel* model)
{
    // Cuts all of the old model's connections to this panel, so followModel() has to be called
    // again for the new one. Being done first, it also keeps on_uiRestore() from being answered by
    // notices of the old model.
    if (m_model)
        m_model->disconnect(this);
    on_uiRestore();
    m_model = model;
    // Emitted for a null model too, so slotdataReady() has to cope with having none.
    emit dataReady(m_type);
}

QSize KxEffectSettingBase::getVideoSize() const
{
    return displaySize(m_sourceInfo);
}

QSize KxEffectSettingBase::videoRealSize(int w, int h, double ratio) const
{
    return displaySize({w, h}, ratio);
}

const EffectControlItem* KxEffectSettingBase::getItem() const
{
    return m_type.isEmpty() ? nullptr : getItem(KxEffectModel::s_EffectItems);
}

const EffectControlItem* KxEffectSettingBase::getItem(const EffectControlItem* items) const
{
    return Catalogue::findRecord(items, m_type);
}

// The topmost ancestor, or null for a panel without a parent.
QWidget* KxEffectSettingBase::msgBoxParent()
{
    QWidget* top = parentWidget();
    while (top && top->parentWidget())
        top = top->parentWidget();
    return top;
}

QString KxEffectSettingBase::getMyDocment()
{
    return QDir::homePath();
}

QString KxEffectSettingBase::getMyPicture()
{
    return Kx::picturePath();
}

QString KxEffectSettingBase::getMyMusic()
{
    return Kx::musicPath();
}

void KxEffectSettingBase::slotSetEnable(bool bEnable)
{
    setEnabled(bEnable);
}

void KxEffectSettingBase::slotDataChanged(const QString&, const QString&, const QVariant&, int) {}

// Does nothing when called directly or by anything but a button, as sender() is then no
// QPushButton.
void KxEffectSettingBase::on_restoreBtn_clicked()
{
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        button->setEnabled(false);
}

void KxEffectSettingBase::on_selectItem(const QString& type)
{
    if (m_model && type == m_type)
        m_model->setCurrentItem(type);
}

void KxEffectSettingBase::followModel()
{
    if (m_model) {
        // The unique connection lets a panel call this repeatedly and still get each notice once.
        connect(m_model, &KxEffectModel::effectDataChanged, this, &KxEffectSettingBase::slotDataChanged,
                Qt::UniqueConnection);
    }
}

QVariant KxEffectSettingBase::stored(const QString& key, int index) const
{
    return m_model ? m_model->data(key, m_type, index) : QVariant();
}

void KxEffectSettingBase::store(const QString& key, const QVariant& value, int index)
{
    if (m_model)
        m_model->setData(key, value, m_type, index);
}

bool KxEffectSettingBase::isChecked(int index) const
{
    return m_model && m_model->isChecked(m_type, index);
}

bool KxEffectSettingBase::staysOnItemDuring(const std::function<void()>& dialog)
{
    const QPointer<KxEffectSettingBase> self = this;
    const QPointer<KxEffectModel> before = m_model;
    const bool hadModel = before;
    dialog();
    // The order matters: if the panel was deleted, self is null and m_model is not touched. The
    // last test catches a model that was destroyed meanwhile, because both pointers are then null
    // and compare equal.
    return self && m_model == before && bool(before) == hadModel;
}

bool KxEffectSettingBase::confirm(const QString& question, QDialogButtonBox::StandardButton yes,
                                  QDialogButtonBox::StandardButton no)
{
    QDialogButtonBox::StandardButton answer = no;
    const auto ask = [&] {
        answer = KxMessageBox::question(question, {}, yes | no, msgBoxParent(), QDialogButtonBox::No, true);
    };
    return staysOnItemDuring(ask) && answer == yes;
}
