#pragma once

#include "foundation/kxapplication.h"

/// The keys that the library keeps in the host's preference store.
namespace PrefKey {
inline constexpr char Compare[] = "effect_compare";
inline constexpr char AutoRotation[] = "last_check_auto_rotation";
inline constexpr char PictureFolder[] = "imagewatermarklastOpenpath";
inline constexpr char SubtitleFolder[] = "LastOpenSubFileFolder";
inline constexpr char SoundFolder[] = "LastOpenSoundFileFolder";
inline constexpr char WatermarkColors[] = "wm_userdefinedFontColor";
inline constexpr char SubtitleColors[] = "subtitleDefinedColor";
inline constexpr char SubtitleFrameColors[] = "subtitleFrameColor";
} // namespace PrefKey

/// Whether the player shows the comparing preview.
inline bool isComparingPreview()
{
    return KxApplication::pref()->value(PrefKey::Compare).toBool();
}
