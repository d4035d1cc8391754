#pragma once

#include "effectdata/effectcontrolitem.h"

#include <QSize>
#include <QVariantMap>

/// Of the defaults that the user saved for a record's table, those that fit its rows: of the kind of the
/// factory value, within the limits, among the texts offered, and with the crop area inside the picture.
/// Limits that depend on the picture wait while its size is empty. The keys of those that do not fit go
/// to dropped; keys outside the table are neither kept nor dropped.
QVariantMap fittingDefaults(const EffectControlItem* record, const QVariantMap& saved, const QSize& picture,
                            QStringList* dropped);
