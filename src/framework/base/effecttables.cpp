/*
 * Holds the settings that each effect type starts with, one table per type. An entry gives a key
 * and its default, and where needed a list of choices and the lowest and highest value. Each table
 * ends with an empty entry and each list of choices with a null pointer; these mark the end for
 * code that walks them, so new entries go before them. The texts are only marked for translation,
 * so whoever shows one has to translate it in the context EffectEditModel.
 */
#include "framework/base/effecttables.h"

#include "effectdata/effectkeys.h"

#include <QColor>
#include <QFont>

namespace {

// Pairs: the text that is shown, then the value that is stored.
constexpr const char* crop_aspectratio[] = {
    QT_TRANSLATE_NOOP("EffectEditModel", "Original"),
    CropRatio::Original, //
    QT_TRANSLATE_NOOP("EffectEditModel", "Crop Area"),
    CropRatio::Area, //
    QT_TRANSLATE_NOOP("EffectEditModel", "16:9"),
    CropRatio::Wide, //
    QT_TRANSLATE_NOOP("EffectEditModel", "4:3"),
    CropRatio::Standard, //
    QT_TRANSLATE_NOOP("EffectEditModel", "3:2"),
    CropRatio::Photo, //
    nullptr,
};

// Unlike crop_aspectratio this list holds single names, not pairs, so it is walked in steps of
// one.
constexpr const char* font_style[] = {
    QT_TRANSLATE_NOOP("EffectEditModel", "Regular"),
    QT_TRANSLATE_NOOP("EffectEditModel", "Italic"),
    QT_TRANSLATE_NOOP("EffectEditModel", "Bold"),
    QT_TRANSLATE_NOOP("EffectEditModel", "Bold Italic"),
    nullptr,
};

constexpr char kDefaultFamily[] = "Tahoma";
// Seven audio tables below open with this same key, so the key alone does not tell which effect a
// value belongs to; the type is needed too.
constexpr char kAudioEffectFlag[] = "audio_effect_flag";

} // namespace

// Rotation and LastRotation start out equal. CropGeometry::turned() takes equal angles as no turn
// and returns the area unchanged, so a change to one default needs the same change to the other.
const EffectItemDefaultVal cropDefaultVal[] = {
    {CropKey::MinWidth, 24},
    {CropKey::MinHeight, 24},
    {CropKey::Left, 0},
    {CropKey::Top, 0},
    {CropKey::Width, kSourceValue},
    {CropKey::Height, kSourceValue},
    {CropKey::KeepAspectRatio, true},
    {CropKey::AspectRatio, CropRatio::Original, crop_aspectratio},
    {CropKey::LastRotation, 0},
    {CropKey::Rotation, 0},
    {CropKey::FlipX, 0},
    {CropKey::FlipY, 0},
    {CropKey::AutoRotation, 0},
    {CropKey::Compare, 0},
    {},
};

// The positions may be negative, which lets a watermark begin left of the video or above it;
// Watermark::positionRange() gives the range for a particular length. Transparency times
// TransFactor runs from 0 to 255, for example 40 * 2.55 = 102.
const EffectItemDefaultVal WatermarkDefaultVal[] = {
    {WatermarkKey::VPosition, 30, nullptr, -400, kSourceValue},
    {WatermarkKey::HPosition, 30, nullptr, -400, kSourceValue},
    {WatermarkKey::VPosFactor, 0.1},
    {WatermarkKey::HPosFactor, 0.1},
    {WatermarkKey::Transparency, 0, nullptr, 0, 100},
    {WatermarkKey::TransFactor, 2.55},
    {WatermarkKey::FontStyle, FontStyleName::Regular, font_style},
    {WatermarkKey::KeepRatio, true},
    {WatermarkKey::FontColor, QColor(Qt::white)},
    {WatermarkKey::FontSize, 22, nullptr, 3, 72},
    {WatermarkKey::FontName, QFont(kDefaultFamily)},
    {},
};

// The positions start at 0 here, so unlike a watermark a subtitle cannot be placed before the
// video's edge. UseCustomStyle and SaveAsStream are switches kept as the integers 0 and 1, whereas
// UseDefaultFontStyle is a bool.
const EffectItemDefaultVal SubtitleDefaultVal[] = {
    {SubtitleKey::VPosition, 200, nullptr, 0, kSourceValue},
    {SubtitleKey::HPosition, 200, nullptr, 0, kSourceValue},
    {SubtitleKey::Transparency, 0, nullptr, 0, 100},
    {SubtitleKey::TransFactor, 2.55},
    {SubtitleKey::VPosFactor, 0.95},
    {SubtitleKey::FontSizeFactor, 0.035},
    {SubtitleKey::FontStyle, FontStyleName::Regular, font_style},
    {SubtitleKey::FontColor, QColor(Qt::white)},
    {SubtitleKey::FrameColor, QColor(Qt::black)},
    {SubtitleKey::FontSize, 22, nullptr, 3, 72},
    {SubtitleKey::FontName, QFont(kDefaultFamily)},
    {SubtitleKey::LineMargin, 0, nullptr, 0, 20},
    {SubtitleKey::UseDefaultFontStyle, true},
    {SubtitleKey::FrameSize, 2, nullptr, 0, 8},
    {SubtitleKey::UseCustomStyle, 0, nullptr, 0, 1},
    {SubtitleKey::SaveAsStream, 1, nullptr, 0, 1},
    {},
};

// Has no kAudioEffectFlag entry, unlike the tables of the audio filters further down.
const EffectItemDefaultVal AudioDefaultVal[] = {
    {AudioKey::PlayLoop, false},
    {},
};

// The ranges are symmetrical, so the default of 0 is the middle of each.
const EffectItemDefaultVal BCSDefaultVal[] = {
    {ColorKey::Brightness, 0, nullptr, -50, 50},
    {ColorKey::Contrast, 0, nullptr, -50, 50},
    {ColorKey::Saturation, 0, nullptr, -50, 50},
    {},
};

// The tick is the only setting, and it starts off.
const EffectItemDefaultVal frameEffectsDefaultVal[] = {
    {ItemKey::CheckState, false},
    {},
};

// clang-format off
const EffectItemDefaultVal audioFadeInOut[] = {
    {kAudioEffectFlag, false},
    {"audio_fade_in_enable", false},
    {"audio_fade_out_enable", false},
    {"audio_fade_in", 3},
    {"audio_fade_out", 3},
    {},
};

// The keys of the audio filters are spelled out in place, so renaming one here means renaming it
// wherever the same string is used.
const EffectItemDefaultVal audioNormalize[] = {
    {kAudioEffectFlag, false},
    {"audio_normalize_maxLevel", 100},
    {},
};

const EffectItemDefaultVal audioBandpass[] = {
    {kAudioEffectFlag, false},
    {"audio_bandpass_type", 2},
    {"audio_bandpass_requency", 1000},
    {"audio_bandpass_steepness", 50},
    {},
};

const EffectItemDefaultVal audioChorus[] = {
    {kAudioEffectFlag, false},
    {"audio_chorus_gainin", 50},
    {"audio_chorus_gainout", 50},
    {"audio_chorus_delay", 50},
    {"audio_chorus_decay", 50},
    {},
};

// Differs from the chorus and echo tables in its much shorter default delay and in the additional
// speed entry.
const EffectItemDefaultVal audioFlanger[] = {
    {kAudioEffectFlag, false},
    {"audio_flanger_gainin", 50},
    {"audio_flanger_gainout", 50},
    {"audio_flanger_delay", 3},
    {"audio_flanger_decay", 50},
    {"audio_flanger_speed", 50},
    {},
};

const EffectItemDefaultVal audioEcho[] = {
    {kAudioEffectFlag, false},
    {"audio_echo_gainin", 50},
    {"audio_echo_gainout", 50},
    {"audio_echo_delay", 50},
    {"audio_echo_decay", 50},
    {},
};

// The only one of the seven filter tables that sets limits; the default of 100 lies midway between
// them.
const EffectItemDefaultVal audioSpeed[] = {
    {kAudioEffectFlag, false},
    {"audio_speed_factor", 100, nullptr, 0, 200},
    {},
};
// clang-format on
