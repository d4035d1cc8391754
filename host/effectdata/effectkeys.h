#pragma once

// The names under which the effect model keeps its values. Panels, assistants and the preview meet in
// these, and hosts store them, so the spellings are fixed.

/// The index of an effect type's own item; its rows count from 0.
inline constexpr int kTypeItem = -1;

/// Stands for the source's width or height, as a default or as a limit.
inline constexpr char kSourceValue[] = "source_val";

namespace EffectType {
inline constexpr char Crop[] = "Crop";
inline constexpr char Color[] = "Color";
inline constexpr char Effect[] = "Effect";
inline constexpr char Watermark[] = "Watermark";
inline constexpr char Subtitle[] = "Subtitle";
inline constexpr char Audio[] = "Audio";
} // namespace EffectType

/// Keys of every item.
namespace ItemKey {
inline constexpr char CheckState[] = "_checkstate"; ///< Written as a bool, read as a Qt::CheckState.
inline constexpr char SelectState[] = "_selectstate";
} // namespace ItemKey

/// Announced in place of a key, and never stored.
namespace Notice {
inline constexpr char Reset[] = "reset";
inline constexpr char ItemAdd[] = "item_add";
inline constexpr char ItemDelete[] = "item_delete";
inline constexpr char ItemMove[] = "item_move";
} // namespace Notice

namespace CropKey {
inline constexpr char Left[] = "crop_left";
inline constexpr char Top[] = "crop_top";
inline constexpr char Width[] = "crop_width";
inline constexpr char Height[] = "crop_height";
inline constexpr char MinWidth[] = "crop_minwidth";
inline constexpr char MinHeight[] = "crop_minheight";
inline constexpr char KeepAspectRatio[] = "crop_keepaspectratio";
inline constexpr char AspectRatio[] = "crop_aspectratio";
inline constexpr char AspectRatioValue[] = "crop_aspectratioval";
inline constexpr char AreaBeforeFit[] = "crop_margin_org";
inline constexpr char AreaAfterFit[] = "crop_margin_new";
inline constexpr char RatioChange[] = "CROP_RATIO_CHANGE";
inline constexpr char Rotation[] = "crop_rotation_now"; ///< Degrees counterclockwise.
inline constexpr char LastRotation[] = "crop_rotation_last";
inline constexpr char FlipX[] = "crop_rotation_nowx"; ///< 180 when flipped.
inline constexpr char FlipY[] = "crop_rotation_nowy";
inline constexpr char Compare[] = "crop_rotation_compare"; ///< The area is in upright coordinates.
inline constexpr char AutoRotation[] = "auto_rotation";
inline constexpr char SourceRotation[] = "rotation";
} // namespace CropKey

/// Values of CropKey::AspectRatio.
namespace CropRatio {
inline constexpr char Original[] = "Original Ratio";
inline constexpr char Area[] = "Crop Ratio";
inline constexpr char Wide[] = "16:9";
inline constexpr char Standard[] = "4:3";
inline constexpr char Photo[] = "3:2";
} // namespace CropRatio

namespace ColorKey {
inline constexpr char Brightness[] = "bcs_brightness";
inline constexpr char Contrast[] = "bcs_contrast";
inline constexpr char Saturation[] = "bcs_saturation";
} // namespace ColorKey

/// What the host and the 3D conversion keep in the item of EffectType::Effect.
namespace EffectKey {
inline constexpr char AvsInfo[] = "avs_info";
inline constexpr char Has3D[] = "3deffect_flag";
inline constexpr char Script3D[] = "3deffect_avs_url";
} // namespace EffectKey

/// The names of the catalogue records that the preview can draw as rows of EffectType::Effect.
namespace VideoEffect {
inline constexpr char Gray[] = "Gray";
inline constexpr char Sepia[] = "Sepia";
inline constexpr char Negative[] = "Negative";
inline constexpr char Blur[] = "Blur";
inline constexpr char Sharpen[] = "Sharpen";
inline constexpr char Noise[] = "Noise";
} // namespace VideoEffect

namespace WatermarkKey {
inline constexpr char IsText[] = "wm_istextwatermark";
inline constexpr char HPosition[] = "wm_hposition";
inline constexpr char VPosition[] = "wm_vposition";
inline constexpr char HPosFactor[] = "wm_hposfactor";
inline constexpr char VPosFactor[] = "wm_vposfactor";
inline constexpr char Transparency[] = "wm_transparency";
inline constexpr char TransFactor[] = "wm_transfactor";
inline constexpr char Ignore[] = "wm_ingnore"; ///< Not drawn, since an editor covers it.
inline constexpr char Text[] = "wm_textcontent";
inline constexpr char FontName[] = "wm_fontname";
inline constexpr char FontSize[] = "wm_fontsize";
inline constexpr char FontStyle[] = "wm_fontstyle";
inline constexpr char FontColor[] = "wm_fontcolor";
inline constexpr char ImageUrl[] = "wm_imageurl";
inline constexpr char ImageFormat[] = "wm_imageformat";
inline constexpr char OriginalWidth[] = "wm_imageoriw";
inline constexpr char OriginalHeight[] = "wm_imageorih";
inline constexpr char Width[] = "wm_imagewidth";
inline constexpr char Height[] = "wm_imageheight";
inline constexpr char KeepRatio[] = "wm_imagekeepratio";
} // namespace WatermarkKey

namespace SubtitleKey {
inline constexpr char Url[] = "sub_url";
inline constexpr char TempFile[] = "sub_temp_file";
inline constexpr char DisplayName[] = "sub_displayname";
inline constexpr char FromFile[] = "sub_fromfile";
inline constexpr char StreamIndex[] = "sub_stream_index"; ///< Of an embedded track, among all streams.
inline constexpr char CodecName[] = "sub_codec_name";
inline constexpr char Width[] = "sub_width";
inline constexpr char Height[] = "sub_height";
inline constexpr char HPosition[] = "sub_hposition";
inline constexpr char VPosition[] = "sub_vposition";
inline constexpr char VPosFactor[] = "sub_vposfactor";
inline constexpr char Transparency[] = "sub_transparency";
inline constexpr char TransFactor[] = "sub_transfactor";
inline constexpr char FontName[] = "sub_fontname";
inline constexpr char FontSize[] = "sub_fontsize";
inline constexpr char FontSizeFactor[] = "sub_fontsize_factor";
inline constexpr char FontStyle[] = "sub_fontstyle";
inline constexpr char FontColor[] = "sub_fontcolor";
inline constexpr char FrameColor[] = "sub_framecolor";
inline constexpr char FrameSize[] = "sub_framesize";
inline constexpr char LineMargin[] = "sub_linemargin";
inline constexpr char UseCustomStyle[] = "sub_use_custom_style";
inline constexpr char SaveAsStream[] = "sub_save_as_stream";
inline constexpr char UseDefaultFontStyle[] = "fontstyleusedefault";
inline constexpr char PositionEditedByUser[] = "dvdsubtitleposeditbyuser";
inline constexpr char FontSizeEditedByUser[] = "subfontsize_editbyuser";
} // namespace SubtitleKey

/// Values of WatermarkKey::FontStyle and SubtitleKey::FontStyle.
namespace FontStyleName {
inline constexpr char Regular[] = "Regular";
inline constexpr char Italic[] = "Italic";
inline constexpr char Bold[] = "Bold";
inline constexpr char BoldItalic[] = "Bold Italic";
} // namespace FontStyleName

namespace AudioKey {
inline constexpr char Url[] = "audio_url";
inline constexpr char DisplayName[] = "audio_displayname";
inline constexpr char IsFile[] = "audio_isfile";
inline constexpr char ForDub[] = "fordub";
inline constexpr char TrackId[] = "trackid";
inline constexpr char PlayLoop[] = "play_loop";
inline constexpr char CodecName[] = "codec_name";
inline constexpr char Channels[] = "channels";
inline constexpr char SampleRate[] = "sample_rate";
inline constexpr char Bitrate[] = "bitrate";
inline constexpr char Duration[] = "duration";
} // namespace AudioKey
