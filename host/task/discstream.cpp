/*
 * A track counts as a disc's stream when neither its FromFile flag nor isQuovel() is set.
 */
#include "task/discstream.h"

#include "effectdata/effectkeys.h"
#include "task/converttaskproductinfo.h"

bool isDiscStream(const KxEffectItemData& track)
{
    return !track.data(SubtitleKey::FromFile).toBool() && !ConvertTaskProductInfo::instance()->isQuovel();
}
