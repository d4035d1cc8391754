#pragma once

#include <QCoreApplication>
#include <QString>

namespace Avs {

/// Why a script cannot be played. It is thrown inside this library and never leaves it.
struct Error
{
    Q_DECLARE_TR_FUNCTIONS(Avs::Error)

public:
    QString text;
    int line = 0; ///< 0 where no one line is at fault.
};

} // namespace Avs
