#pragma once

#include "effectdata/kxeffectmodel.h"
#include "task/export.h"

#include <QSize>

/// The named properties, conversion parameters and effect model of a conversion item.
class KXMCONVERTTASK_EXPORT KxmTaskItemData
{
public:
    /// The model gets every type of the catalogue.
    KxmTaskItemData();

    /// Invalid when the item has no such property.
    QVariant propValue(const QString& key) const { return m_properties.value(key); }
    /// An invalid value removes the property.
    void setPropValue(const QString& key, const QVariant& value);
    const QVariantMap& properties() const { return m_properties; }

    /// What the conversion is asked for; "s" is the frame size, as "1280x720", "auto" or "ignore_me".
    const QVariantMap& convertParams() const { return m_convertParams; }
    void setConvertParam(const QString& key, const QVariant& value) { m_convertParams.insert(key, value); }

    KxEffectModel* effectData() const { return m_effectData.get(); }

    QSize videoSize() const { return m_videoSize; }
    void setVideoSize(const QSize& size) { m_videoSize = size; }

    /// The source's stream that is heard, counted over all its streams; -1 for none.
    int audioIndex() const { return m_audioIndex; }
    void setAudioIndex(int index) { m_audioIndex = index; }

    bool isDataDirty() const { return m_dirty; }
    void setDataDirty(bool dirty) { m_dirty = dirty; }

private:
    QVariantMap m_properties;
    QVariantMap m_convertParams;
    std::unique_ptr<KxEffectModel> m_effectData;
    QSize m_videoSize{0, 0};
    int m_audioIndex = -1;
    bool m_dirty = false;
};

/// A video in the host's conversion list, or a movie that groups such videos.
class KXMCONVERTTASK_EXPORT KxmTaskItem
{
public:
    explicit KxmTaskItem(QString url, KxmTaskItem* parent = nullptr);

    /// Where the source lies, in encoded form.
    QString url() const { return m_url; }
    /// The movie that the item belongs to; may be null.
    KxmTaskItem* parent() const { return m_parent; }

    KxmTaskItemData* data() { return &m_data; }
    const KxmTaskItemData* data() const { return &m_data; }

    double getCurFrameRate() const { return m_frameRate; }
    void setCurFrameRate(double framesPerSecond) { m_frameRate = framesPerSecond; }

    bool has3D() const;

private:
    QString m_url;
    KxmTaskItem* m_parent;
    KxmTaskItemData m_data;
    double m_frameRate = 0;
};

class KXMCONVERTTASK_EXPORT KxmConvertTaskUtils
{
public:
    static QString encodeUrl(const QString& path);
    /// The local path of an encoded location.
    static QString decodeUrl(const QString& url);
};
