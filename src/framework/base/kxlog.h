#pragma once

#include "framework/base/export.h"

#include <QString>

/// Sets path to that of the application's executable.
KXEFFECTEDIT_EXPORT void GetModuleName(QString& path);

/// Appends one printf-formatted line to "<executable>.1.log" in the system's temporary folder. Safe to
/// call from any thread. Reports no failure: the result is always 1.
KXEFFECTEDIT_EXPORT int WriteLog(QString format, ...);

/// Logs a state that ordinary use should not reach: a line that says where and when, then the message.
void KX_LOG(const char* sourceName, const QString& message = {}, int line = __builtin_LINE());
