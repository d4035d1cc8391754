/*
 * Fills a new item's effect model with the type names of the catalogue, keeps its properties free
 * of invalid values, and turns local paths into percent-encoded URLs and back.
 */
#include "task/kxmtaskitem.h"

#include <QUrl>

KxmTaskItemData::KxmTaskItemData()
{
    QStringList types;
    for (const EffectControlItem& record : Catalogue::records(KxEffectModel::s_EffectItems))
        types << record.name;
    m_effectData = std::make_unique<KxEffectModel>(types);
}

void KxmTaskItemData::setPropValue(const QString& key, const QVariant& value)
{
    if (value.isValid())
        m_properties.insert(key, value);
    else
        m_properties.remove(key);
}

KxmTaskItem::KxmTaskItem(QString url, KxmTaskItem* parent)
    : m_url(std::move(url))
    , m_parent(parent)
{}

bool KxmTaskItem::has3D() const
{
    // The item keeps the flag under the same name as its model does.
    return m_data.propValue(EffectKey::Has3D).toBool();
}

QString KxmConvertTaskUtils::encodeUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// A location whose scheme is not file comes back as an empty string.
QString KxmConvertTaskUtils::decodeUrl(const QString& url)
{
    return QUrl(url).toLocalFile();
}
