#pragma once

#include <QString>

// The tool tips of the watermark list's rows, in HTML.

QString makeTextWatermarktooltop(const QString& text);
/// Shows a thumbnail of the file, whose picture is w by h pixels.
QString makeImageWatermarktooltip(const QString& url, int w, int h);
