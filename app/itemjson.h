#pragma once

#include "task/kxmtaskitem.h"

/// The item's location, properties and effects as one line of JSON, without the line break.
QByteArray itemToJson(const KxmTaskItem& item);
