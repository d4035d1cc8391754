/*
 * Gives callers one shared product line setting.
 */
#include "task/converttaskproductinfo.h"

ConvertTaskProductInfo* ConvertTaskProductInfo::instance()
{
    // Built on the first call, thread-safely, as FileConversion.
    static ConvertTaskProductInfo info;
    return &info;
}
