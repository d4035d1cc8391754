#pragma once

#include "task/export.h"

/// Tells which of the host's two product lines is running.
class KXMCONVERTTASK_EXPORT ConvertTaskProductInfo
{
public:
    enum class Line { FileConversion, DiscRipping };

    static ConvertTaskProductInfo* instance();

    void setLine(Line line) { m_line = line; }
    bool isQuovel() const { return m_line == Line::FileConversion; }
    bool isTarkel() const { return m_line == Line::DiscRipping; }

private:
    Line m_line = Line::FileConversion;
};
