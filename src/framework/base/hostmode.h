#pragma once

#include "framework/base/export.h"

/// The mode in which the host runs the library. Hosts set it as KxSettingPanelCreator::s_appfor; it
/// lives here so that panels can read it without knowing the registry.
struct KXEFFECTEDIT_EXPORT KxHostMode
{
    static constexpr int Movies = 0;         ///< Items are grouped in movies.
    static constexpr int ConversionTask = 1; ///< Items may be converted, or set to 3D, while edited.
    static constexpr int FixedTracks = 3;    ///< Audio tracks can be neither added nor deleted.

    static int s_appfor;

    static bool is(int mode) { return s_appfor == mode; }
};
