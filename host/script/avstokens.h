#pragma once

#include <QString>

#include <vector>

namespace Avs {

struct Token
{
    enum class Kind { Name, Number, Text, Symbol, LineEnd, End };

    Kind kind;
    QString text; ///< Without the quotes, for a Text.
    int line;
};

/// The words of a script, without blanks and comments, closed by a LineEnd and an End.
std::vector<Token> tokenize(const QString& script);

} // namespace Avs
