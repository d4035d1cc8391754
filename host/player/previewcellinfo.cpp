#include "player/previewcellinfo.h"

namespace {

// So that the type can be found by its name before any variant has held one.
[[maybe_unused]] const int kTypeId = qRegisterMetaType<PreviewCellInfo>();

} // namespace
