/*
 * Splits a script into tokens with one regular expression, whose capture groups stand in the order
 * of kKindOfGroup.
 */
#include "script/avstokens.h"

#include <QRegularExpression>

std::vector<Avs::Token> Avs::tokenize(const QString& script)
{
    using Kind = Token::Kind;
    static const QRegularExpression pattern(R"re([ \t\r]+|#[^\n]*|([A-Za-z_]\w*)|(\d+(?:\.\d+)?))re"
                                            R"re(|"([^"]*)"|(\n)|([^\n]))re");
    // A character that means nothing passes for a symbol, which no rule of the grammar will take.
    static constexpr Kind kKindOfGroup[] = {Kind::Name, Kind::Number, Kind::Text, Kind::LineEnd,
                                            Kind::Symbol};

    std::vector<Token> tokens;
    int line = 1;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(script)) {
        // Blanks and comments match without a group and leave no token. A quote that is never
        // closed falls through to the last group, as a Symbol.
        if (const int group = match.lastCapturedIndex(); group > 0)
            tokens.push_back({kKindOfGroup[group - 1], match.captured(group), line});
        // Counted after the token is stored, so a text over several lines bears the line it starts
        // on.
        line += int(match.capturedView().count(u'\n'));
    }
    tokens.push_back({Kind::LineEnd, {}, line});
    tokens.push_back({Kind::End, {}, line});
    return tokens;
}
