#pragma once

#include "foundation/export.h"

#include <QString>

// The log of states that ordinary use should not reach. It lives beside the preferences, below both the
// library and the host's own libraries, so that one log serves them all.

/// Sets path to that of the application's executable.
KXFC_EXPORT void GetModuleName(QString& path);

/// Appends one printf-formatted line to "<executable>.1.log" in the system's temporary folder; once that
/// holds 8 KiB it becomes "<executable>.2.log", in place of the one before. Nothing is written without a
/// temporary folder. Safe to call from any thread. Reports no failure: the result is always 1.
KXFC_EXPORT int WriteLog(QString format, ...);

/// Logs a state that ordinary use should not reach: a line that says where and when, then the message.
KXFC_EXPORT void KX_LOG(const char* sourceName, const QString& message = {}, int line = __builtin_LINE());
