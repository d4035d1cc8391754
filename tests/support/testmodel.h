#pragma once

#include "effectdata/kxeffectmodel.h"

#include <QSize>

/// A new model with every type of the catalogue.
std::unique_ptr<KxEffectModel> makeModel();

/// The source information of a video named "clip01"; its pixels are square unless a ratio is given.
QVariantMap makeSourceInfo(const QSize& size, double aspectRatio = 0);

/// Notes what a model announces, each as "type[index] key=value".
class NoticeLog : public QObject
{
public:
    explicit NoticeLog(const KxEffectModel& model);

    /// The notices since the last call.
    QStringList take() { return std::exchange(m_notices, {}); }

private:
    QStringList m_notices;
};
