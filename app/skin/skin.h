#pragma once

/// Gives the application kxhost's look: the style, which gives the library's tools their style sheet and
/// icons, the palette, the window icon and the skin's values.
void applySkin();
