#pragma once

/// Gives the application kxhost's look: the style sheet with its icons, and the skin's values.
void applySkin();
