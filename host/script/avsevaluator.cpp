/*
 * Runs a parsed script as a stack machine: constants, variables and call results are pushed, and
 * operators, calls and assignments pop what they need. pop() does not check for an empty stack,
 * and relies on the program having pushed enough. The result is checked for a playable picture
 * before it is returned.
 */
#include "script/avsevaluator.h"

#include "script/avserror.h"

#include <QHash>

namespace Avs {
namespace {

// Bounds the size of the graph, and the number of files that are opened.
constexpr int kMaxClips = 64;

class Evaluator
{
public:
    explicit Evaluator(const FileOpener& openFile)
        : m_openFile(openFile)
    {}

    Clip run(const Program& program)
    {
        for (const Step& step : program) {
            try {
                perform(step);
            } catch (Error& error) {
                // Functions and operators do not know their line, so it is filled in here; errors
                // thrown after the loop keep 0.
                error.line = step.line;
                throw;
            }
            if (step.kind == Step::Kind::Return)
                break;
        }

        const Clip* clip = std::get_if<Clip>(&m_result);
        if (!clip || !clip->picture)
            throw Error{Error::tr("it returns no video")};
        checkPlayable(*clip->picture);
        return *clip;
    }

private:
    void perform(const Step& step)
    {
        switch (step.kind) {
        case Step::Kind::Constant:
            m_stack.push_back(
                std::visit([](const auto& constant) { return Value(constant); }, step.constant));
            break;
        case Step::Kind::Name: {
            const auto variable = m_variables.constFind(step.name.toLower());
            // A variable hides a function of the same name; a name that is no variable is tried as
            // a function.
            m_stack.push_back(variable == m_variables.cend() ? call(step) : *variable);
            break;
        }
        case Step::Kind::Call:
            m_stack.push_back(call(step));
            break;
        case Step::Kind::Operator: {
            const Value right = pop();
            // The right operand was pushed last: for 7 - 2 the 2 is popped, and the 7 is replaced
            // by the result.
            m_stack.back() = calculate(m_stack.back(), step.name.front(), right);
            break;
        }
        case Step::Kind::Assign:
            m_variables.insert(step.name.toLower(), pop());
            break;
        case Step::Kind::Evaluate:
        case Step::Kind::Return:
            // Without a return, the last expression evaluated is the result.
            m_result = pop();
            break;
        }
    }

    Value call(const Step& step)
    {
        std::vector<Argument> arguments(step.argumentNames.size());
        // Backwards, because the last argument lies on top.
        for (qsizetype i = step.argumentNames.size() - 1; i >= 0; --i)
            arguments[i] = {step.argumentNames[i], pop()};

        Value result = callFunction(step.name, arguments, m_openFile);
        // Counts the calls that return a clip, not the uses of a variable; the 65th is refused.
        if (std::holds_alternative<Clip>(result) && ++m_clipCount > kMaxClips)
            throw Error{Error::tr("there are too many clips")};
        return result;
    }

    Value pop()
    {
        Value top = std::move(m_stack.back());
        m_stack.pop_back();
        return top;
    }

    const FileOpener& m_openFile;
    QHash<QString, Value> m_variables;
    std::vector<Value> m_stack;
    Value m_result;
    int m_clipCount = 0;
};

} // namespace

Clip evaluate(const Program& program, const FileOpener& openFile)
{
    return Evaluator(openFile).run(program);
}

} // namespace Avs
