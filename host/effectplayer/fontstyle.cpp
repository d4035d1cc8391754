/*
 * Translates a style name into weight and slant on a copy of the font.
 */
#include "effectplayer/fontstyle.h"

#include "effectdata/effectkeys.h"

QFont withFontStyle(QFont font, const QString& style)
{
    if (style == FontStyleName::Regular || style == FontStyleName::Italic) {
        // Regular clears the slant explicitly, so an italic font passed in turns upright.
        font.setWeight(QFont::Normal);
        font.setItalic(style == FontStyleName::Italic);
    } else if (style == FontStyleName::Bold) {
        font.setWeight(QFont::Bold);
    } else if (style == FontStyleName::BoldItalic) {
        font.setWeight(QFont::Bold);
        font.setItalic(true);
    }
    return font;
}
