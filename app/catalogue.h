#pragma once

#include "effectdata/effectcontrolitem.h"

/// The effect types that kxhost offers.
const EffectControlItem* hostCatalogue();
