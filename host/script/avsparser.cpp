/*
 * Turns a script's text into a flat list of steps in postfix order, by recursive descent over its
 * tokens. Control goes from statement through sum, product and signedValue to value, and back into
 * sum for parentheses and call arguments. Each method consumes the tokens of its construct and
 * appends its step after those of its operands. The methods share the position in the tokens and
 * the growing program, so the order in which they run is the order of the steps. The first error
 * throws and no program is returned.
 */
#include "script/avsparser.h"

#include "script/avserror.h"
#include "script/avstokens.h"

#include <QScopedValueRollback>

namespace Avs {
namespace {

// Bounds the call stack. Each pair of parentheses, argument list or minus sign adds a level, so 63
// pairs around a number still pass, and 64 throw.
constexpr int kMaxNesting = 64;

class Parser
{
public:
    explicit Parser(const QString& text)
        : m_tokens(tokenize(text))
    {}

    Program program()
    {
        while (peek().kind != Token::Kind::End) {
            if (peek().kind != Token::Kind::LineEnd)
                statement();
            // A statement has to use up its line: in "a b" the b is found here and is a syntax
            // error.
            take(Token::Kind::LineEnd);
        }
        return std::move(m_program);
    }

private:
    void statement()
    {
        const int line = peek().line;
        // Tested before the label, so "return = 1" is a syntax error and not an assignment.
        if (peek().kind == Token::Kind::Name && peek().text.compare("return", Qt::CaseInsensitive) == 0) {
            take(Token::Kind::Name);
            sum();
            m_program.push_back({Step::Kind::Return, line});
            return;
        }
        const QString variable = takeLabel();
        sum();
        m_program.push_back({variable.isEmpty() ? Step::Kind::Evaluate : Step::Kind::Assign, line, variable});
    }

    void sum() { operations(u"+-", &Parser::product); }
    void product() { operations(u"*/%", &Parser::signedValue); }

    // Looping instead of recursing groups from the left: 7-2-1 becomes 7 2 - 1 -, which is 4.
    void operations(QStringView symbols, void (Parser::*operand)())
    {
        (this->*operand)();
        while (const Token* symbol = takeSymbol(symbols)) {
            (this->*operand)();
            m_program.push_back({Step::Kind::Operator, symbol->line, symbol->text});
        }
    }

    void signedValue()
    {
        // Every recursion of the grammar passes through here.
        const QScopedValueRollback nesting(m_nesting, m_nesting + 1);
        if (m_nesting > kMaxNesting)
            throw Error{Error::tr("the expression is nested too deeply"), peek().line};

        // Negation is zero minus the value. The operand includes its dot calls, so -a.f negates
        // the result of f.
        if (const Token* minus = takeSymbol(u"-")) {
            m_program.push_back({Step::Kind::Constant, minus->line, {}, 0});
            signedValue();
            m_program.push_back({Step::Kind::Operator, minus->line, minus->text});
            return;
        }
        value();
        // What stands before the dot is the first argument.
        while (takeSymbol(u"."))
            call(take(Token::Kind::Name), {QString()});
    }

    void value()
    {
        const Token& token = peek();
        if (takeSymbol(u"(")) {
            sum();
            expectSymbol(u")");
        } else if (token.kind == Token::Kind::Number) {
            m_program.push_back({Step::Kind::Constant, token.line, {}, number(take(token.kind))});
        } else if (token.kind == Token::Kind::Text) {
            m_program.push_back({Step::Kind::Constant, token.line, {}, take(token.kind).text});
        } else {
            take(Token::Kind::Name);
            if (isSymbol(peek(), u"("))
                call(token, {});
            else
                m_program.push_back({Step::Kind::Name, token.line, token.text});
        }
    }

    // The names may already hold an empty one for the value before the dot: a.f(b) and f(a, b)
    // give the same steps, and a.f needs no parentheses.
    void call(const Token& function, QStringList argumentNames)
    {
        if (takeSymbol(u"(") && !takeSymbol(u")")) {
            do {
                argumentNames << takeLabel();
                sum();
            } while (takeSymbol(u","));
            expectSymbol(u")");
        }
        m_program.push_back({Step::Kind::Call, function.line, function.text, {}, argumentNames});
    }

    static Constant number(const Token& token)
    {
        // Without a decimal point the number must fit an int, so 2147483648 throws while
        // 2147483648.0 is a double.
        bool fits = false;
        Constant value = token.text.contains('.') ? Constant(token.text.toDouble(&fits))
                                                  : Constant(token.text.toInt(&fits));
        if (!fits)
            throw Error{Error::tr("a number is too large"), token.line};
        return value;
    }

    /// The name of a "name =" that comes next; empty when there is none.
    QString takeLabel()
    {
        // Looking one token past a name needs a token list that finishes with End, as program's
        // loop does.
        if (peek().kind != Token::Kind::Name || !isSymbol(m_tokens[m_next + 1], u"="))
            return {};
        QString name = peek().text;
        m_next += 2;
        return name;
    }

    const Token& peek() const { return m_tokens[m_next]; }

    const Token& take(Token::Kind kind)
    {
        if (peek().kind != kind)
            throw syntaxError();
        return m_tokens[m_next++];
    }

    static bool isSymbol(const Token& token, QStringView anyOf)
    {
        return token.kind == Token::Kind::Symbol && anyOf.contains(token.text);
    }

    const Token* takeSymbol(QStringView anyOf)
    {
        return isSymbol(peek(), anyOf) ? &m_tokens[m_next++] : nullptr;
    }

    void expectSymbol(QStringView symbol)
    {
        if (!takeSymbol(symbol))
            throw syntaxError();
    }

    Error syntaxError() const { return {Error::tr("syntax error"), peek().line}; }

    // Never changed after construction, since callers hold references and pointers to tokens while
    // parsing moves on.
    const std::vector<Token> m_tokens;
    size_t m_next = 0;
    int m_nesting = 0;
    Program m_program;
};

} // namespace

Program parse(const QString& text)
{
    return Parser(text).program();
}

} // namespace Avs
