/*
 * Builds the table of effect types, at compile time, that main() hands to the effect dialog. Two
 * helpers fill in the fields that entries of a kind have in common, and the video effects hang as
 * children below the Effect entry. Both arrays end in an empty entry, because they are passed on
 * as bare pointers that carry no length. The texts are only marked for translation here, in the
 * context EffectEditModel, and lie in the table untranslated.
 */
#include "app/catalogue.h"

#include "effectdata/effectkeys.h"
#include "framework/base/effecttables.h"

namespace {

/// Not enabled: it is a row in the list of video effects, with no tree row or panel of its own.
constexpr EffectControlItem videoEffect(const char* name, const char* text, const char* toolTip)
{
    // Fields left out keep the defaults of EffectControlItem. Those that are named must follow its
    // order of declaration, or the initializer does not compile.
    return {.name = name,
            .checkable = true,
            .text = text,
            .toolTip = toolTip,
            .images = {"effectedit_video_effect"},
            .defaults = frameEffectsDefaultVal};
}

// An entry of the outer table. The children stay null for a type that brings no fixed rows along.
constexpr EffectControlItem effectType(const char* name, const char* text, const char* toolTip,
                                       const char* picture, const char* pictureWhenOff,
                                       const EffectItemDefaultVal* defaults,
                                       const EffectControlItem* children = nullptr)
{
    // The picture for the switched-off state goes into the fourth of the five places, and the
    // other four share the normal one.
    return {.name = name,
            .checkable = true,
            .text = text,
            .toolTip = toolTip,
            .enabled = true,
            .children = children,
            .images = {picture, picture, picture, pictureWhenOff, picture},
            .defaults = defaults};
}

// Must stand above kEffectTypes, which takes its address. A new effect goes before the empty entry
// at the end.
constexpr EffectControlItem kVideoEffects[] = {
    videoEffect(VideoEffect::Gray, QT_TRANSLATE_NOOP("EffectEditModel", "Gray"),
                QT_TRANSLATE_NOOP("EffectEditModel", "Remove all color")),
    videoEffect(VideoEffect::Sepia, QT_TRANSLATE_NOOP("EffectEditModel", "Sepia"),
                QT_TRANSLATE_NOOP("EffectEditModel", "The brown tones of an old photograph")),
    videoEffect(VideoEffect::Negative, QT_TRANSLATE_NOOP("EffectEditModel", "Negative"),
                QT_TRANSLATE_NOOP("EffectEditModel", "Turn each color into its opposite")),
    videoEffect(VideoEffect::Blur, QT_TRANSLATE_NOOP("EffectEditModel", "Blur"),
                QT_TRANSLATE_NOOP("EffectEditModel", "Soften the picture")),
    videoEffect(VideoEffect::Sharpen, QT_TRANSLATE_NOOP("EffectEditModel", "Sharpen"),
                QT_TRANSLATE_NOOP("EffectEditModel", "Bring out edges")),
    videoEffect(VideoEffect::Noise, QT_TRANSLATE_NOOP("EffectEditModel", "Noise"),
                QT_TRANSLATE_NOOP("EffectEditModel", "Add film grain")),
    {},
};

// Effect is the odd one out: it passes null for its own defaults and hands over kVideoEffects,
// whose entries each carry frameEffectsDefaultVal.
constexpr EffectControlItem kEffectTypes[] = {
    effectType(EffectType::Crop, QT_TRANSLATE_NOOP("EffectEditModel", "Crop"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Crop, rotate and flip the picture"), ":/icons/crop.svg",
               ":/icons/crop-off.svg", cropDefaultVal),
    effectType(EffectType::Color, QT_TRANSLATE_NOOP("EffectEditModel", "Color"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Adjust brightness, contrast and saturation"),
               ":/icons/color.svg", ":/icons/color-off.svg", BCSDefaultVal),
    effectType(EffectType::Effect, QT_TRANSLATE_NOOP("EffectEditModel", "Effect"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Choose video effects"), ":/icons/effect.svg",
               ":/icons/effect-off.svg", nullptr, kVideoEffects),
    effectType(EffectType::Watermark, QT_TRANSLATE_NOOP("EffectEditModel", "Watermark"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Put text or pictures on the video"),
               ":/icons/watermark.svg", ":/icons/watermark-off.svg", WatermarkDefaultVal),
    effectType(EffectType::Subtitle, QT_TRANSLATE_NOOP("EffectEditModel", "Subtitle"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Choose and style the subtitles"), ":/icons/subtitle.svg",
               ":/icons/subtitle-off.svg", SubtitleDefaultVal),
    effectType(EffectType::Audio, QT_TRANSLATE_NOOP("EffectEditModel", "Audio"),
               QT_TRANSLATE_NOOP("EffectEditModel", "Choose and add audio tracks"), ":/icons/audio.svg",
               ":/icons/audio-off.svg", AudioDefaultVal),
    {},
};

} // namespace

const EffectControlItem* hostCatalogue()
{
    // The array has static storage, so the pointer holds until the program ends and must not be
    // freed.
    return kEffectTypes;
}
