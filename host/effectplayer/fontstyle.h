#pragma once

#include <QFont>

/// The font in the style of that FontStyleName. Any other name leaves it as it is.
QFont withFontStyle(QFont font, const QString& style);
