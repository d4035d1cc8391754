#pragma once

// Hosts include the log from here, as the library's panels do.
#include "foundation/kxlog.h"
