#pragma once

#include "effectdata/effectkeys.h"

/// The properties of a conversion item that hold its 3D setting. The host's conversion engine reads
/// them, so the spellings are fixed. Layouts are StereoFormat codes, and sizes those of one view.
namespace ThreeDKey {

/// The source's layout as the host knows it; only the host writes it.
inline constexpr char SourceType[] = "3dsrc_type";

// What the user has decided. The effect model holds the first two under the same names.
inline constexpr const char* Flag = EffectKey::Has3D;
inline constexpr const char* Script = EffectKey::Script3D; ///< Converted in place of the source.
inline constexpr char SrcModel[] = "3deffect_src_model";
inline constexpr char ConfirmedOutputType[] = "3deffect_org_output_type";
inline constexpr char ConfirmedDestModel[] = "3deffect_org_dest_model";
inline constexpr char Removed[] = "3deffect_remove_act";

// The item before it had a 3D setting.
inline constexpr char OriginalUrl[] = "3deffect_org_url";
inline constexpr char OriginalSize[] = "3deffect_org_vsize";

// What Cancel returns to.
inline constexpr char RecordedFlag[] = "current_3deffect_flag";
inline constexpr char BackupScript[] = "3deffect_old_avs_url";
inline constexpr char BackupWidth[] = "3deffect_old_width";
inline constexpr char BackupHeight[] = "3deffect_old_height";

// These follow every edit.
inline constexpr char CurrentScript[] = "current_3deffect_avs_url";
inline constexpr char CurrentIndex[] = "current_3deffect_ffindex";
inline constexpr char SpareScriptName[] = "3deffect_avs_url_backup"; ///< No file has this name.
inline constexpr char OutputType[] = "3deffect_output_type";
inline constexpr char DestModel[] = "3deffect_dest_model";
inline constexpr char Width[] = "3deffect_width";
inline constexpr char Height[] = "3deffect_height";
inline constexpr char Size[] = "3deffect_size"; ///< The text of the size box.

} // namespace ThreeDKey

/// The conversion parameter that asks for a frame size.
inline constexpr char kFrameSizeParam[] = "s";
