#pragma once

#include "effectdata/kxeffectitemdata.h"
#include "task/export.h"

/// Whether the subtitle track is a disc's stream, of which only colours, transparency and height can be set.
KXMCONVERTTASK_EXPORT bool isDiscStream(const KxEffectItemData& track);
