/*
 * Declares the tables that effecttables.cpp defines. Their length is not known here, so sizeof
 * cannot be used on them and a reader has to walk to the empty last entry. The definitions rely on
 * these declarations: a const array at namespace scope would otherwise be local to its own source
 * file.
 */
#pragma once

#include "effectdata/effectcontrolitem.h"
#include "framework/base/export.h"

// The settings of each effect type, for the records of a host's catalogue to point at.

KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal cropDefaultVal[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal WatermarkDefaultVal[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal SubtitleDefaultVal[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal AudioDefaultVal[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal BCSDefaultVal[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal frameEffectsDefaultVal[];

// The audio filters, each of whose tables starts with the same flag key.
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioFadeInOut[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioNormalize[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioBandpass[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioChorus[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioFlanger[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioEcho[];
KXEFFECTEDIT_EXPORT extern const EffectItemDefaultVal audioSpeed[];
