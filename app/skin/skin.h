#pragma once

class QWidget;

/// Gives the application kxhost's look: the style, the palette, the window icon and the skin's values.
void applySkin();
/// Gives a window of the library's tools the style sheet, with its icons.
void applySkin(QWidget& window);
