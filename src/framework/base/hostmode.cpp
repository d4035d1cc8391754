/*
 * Starts the library in ConversionTask mode until a host assigns another.
 */
#include "framework/base/hostmode.h"

int KxHostMode::s_appfor = KxHostMode::ConversionTask;
