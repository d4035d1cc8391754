#pragma once

#include "subtitle/export.h"

#include <QByteArray>

#include <optional>

/// A subtitle file's text in UTF-8, read by its encoding: by its byte order mark; as it is where it is
/// valid UTF-8; else in the encoding that the detector names; else in the locale's, or in Windows' western
/// code page where the locale's is Unicode too.
KXMSUBTITLE_EXPORT QByteArray utf8TextOf(const QByteArray& text);

/// Text of that encoding in UTF-8: with Qt where it knows the encoding, else with iconv. A byte that is no
/// character of the encoding becomes U+FFFD. None where neither knows the encoding.
KXMSUBTITLE_EXPORT std::optional<QByteArray> recodedToUtf8(QByteArrayView text, const QByteArray& encoding);
/// The part of recodedToUtf8 that runs where Qt does not know the encoding.
KXMSUBTITLE_EXPORT std::optional<QByteArray> utf8ByIconv(QByteArrayView text, const QByteArray& encoding);
