/*
 * Builds models and source information for tests, and logs as text what a model announces.
 */
#include "support/testmodel.h"

#include "effectdata/sourceinfo.h"
#include "task/kxmtaskitem.h"

std::unique_ptr<KxEffectModel> makeModel()
{
    // The task item dies with this statement, so the caller gets a clone of its own.
    return KxmTaskItemData().effectData()->clone();
}

QVariantMap makeSourceInfo(const QSize& size, double aspectRatio)
{
    return {{SourceKey::Width, size.width()},
            {SourceKey::Height, size.height()},
            {SourceKey::AspectRatio, aspectRatio},
            {SourceKey::DisplayName, "clip01"}};
}

NoticeLog::NoticeLog(const KxEffectModel& model)
{
    connect(&model, &KxEffectModel::effectDataChanged, this,
            [this](const QString& type, const QString& key, const QVariant& value, int index) {
                // A value without a text form, such as a map, leaves nothing after the "=".
                m_notices << QString("%1[%2] %3=%4").arg(type, QString::number(index), key, value.toString());
            });
}
