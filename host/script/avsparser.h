#pragma once

#include <QStringList>

#include <variant>
#include <vector>

namespace Avs {

using Constant = std::variant<int, double, QString>;

/// One step of a script. Operands come before what uses them, so that a script runs on a stack of
/// values, and a long sum or chain of calls needs no recursion.
struct Step
{
    enum class Kind {
        Constant, ///< Pushes `constant`.
        Name,     ///< Pushes the variable `name`, or else the result of the function of that name.
        Call,     ///< Replaces one value for each of `argumentNames` by the result of the function `name`.
        Operator, ///< Replaces two values by the result of the operator `name`.
        Assign,   ///< Pops a value into the variable `name`.
        Evaluate, ///< Pops a value, which is the script's result unless another follows.
        Return,   ///< Pops the script's result and ends it.
    };

    Kind kind;
    int line;
    QString name = {};
    Constant constant = {};
    QStringList argumentNames = {}; ///< Empty texts for those given by position.
};

using Program = std::vector<Step>;

/// Throws Error.
Program parse(const QString& text);

} // namespace Avs
