/*
 * Runs a command handler's numbered steps in order, showing each step that raises in a warning box
 * with its line and then going on with the next step. A block "if" is an ifThen step: its test
 * picks the then-steps or the else-steps, and runSteps recurses into them. exitHandler throws a
 * private HandlerExit that runSteps never reports. operator() counts its nesting in m_depth, so
 * only the outermost call swallows that throw, and a runner reused inside a loop body's step still
 * ends the whole handler.
 */
#include "common/HandlerRunner.h"

#include "common/AppError.h"
#include "common/BuildConfig.h"
#include "common/UiServices.h"

#include <exception>

namespace common {

namespace {

// Thrown by exitHandler(); caught by the outermost HandlerRunner call only.
struct HandlerExit
{
};

// Rethrows to sort the error by type. AppError gives its description, another std::exception gives
// what() read in the local 8-bit code page, and anything else gives a fixed text.
QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& appError) {
        return appError.description();
    } catch (const std::exception& other) {
        return QString::fromLocal8Bit(other.what());
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}

} // namespace

Step::Step(int line, std::function<void()> action)
    : line(line)
    , action(std::move(action))
{}

Step ifThen(int line, std::function<bool()> test, Steps thenSteps, Steps elseSteps)
{
    // The action stays empty. runSteps checks test first, so the action of an ifThen step is never
    // called.
    Step step(line, {});
    step.test = std::move(test);
    step.thenSteps = std::move(thenSteps);
    step.elseSteps = std::move(elseSteps);
    return step;
}

void exitHandler()
{
    throw HandlerExit{};
}

QString handlerLocation(const QString& module, const QString& procedure, const QString& project)
{
    return QStringLiteral("%1%2.%3.%4")
        .arg(project, QStringLiteral("2021/08/31"), module, procedure);
}

QString errorReportText(const QString& description, const QString& location, int line)
{
    return description + QStringLiteral("\r\n") + QStringLiteral("in ") + location +
           QStringLiteral(" ") + QStringLiteral("at line ") + QString::number(line) +
           QStringLiteral("\r\r") + QStringLiteral("Please email screenshot of this message to ") +
           build::supportEmail();
}

HandlerRunner::HandlerRunner(UiServices& ui, QString location)
    : m_ui(ui)
    , m_location(std::move(location))
{}

void HandlerRunner::operator()(const Steps& steps) const
{
    // Only the outermost run of this runner ends the handler; a nested block passes the exit on.
    ++m_depth;
    try {
        runSteps(steps);
    } catch (const HandlerExit&) {
        // The depth is lowered before the check. An inner call rethrows to the step that ran it,
        // that step's runSteps passes the exit upward, and the outermost call reaches 0 and
        // returns.
        if (--m_depth > 0)
            throw;
        return;
    }
    // runSteps lets only HandlerExit escape, so every path leaves m_depth as it found it.
    --m_depth;
}

void HandlerRunner::runSteps(const Steps& steps) const
{
    for (const Step& step : steps) {
        // A test that fails counts as passed: the block it guards runs.
        bool passed = true;
        try {
            if (step.test)
                passed = step.test();
            else
                step.action();
        } catch (const HandlerExit&) {
            // Passed on unreported, so exitHandler ends the handler quietly.
            throw;
        } catch (...) {
            // Called inside the catch, so std::current_exception() in report is this step's error.
            report(step.line);
        }
        // A test that threw leaves passed true, so the then-block runs. Nested blocks run outside
        // the try, so their failures are reported with their own lines.
        if (step.test)
            runSteps(passed ? step.thenSteps : step.elseSteps);
    }
}

void HandlerRunner::report(int line) const
{
    const QString description = describe(std::current_exception());
    m_ui.messageBox(errorReportText(description, m_location, line),
                    MessageButtons::Ok,
                    MessageIcon::Warning,
                    QStringLiteral("Application Error"));
}

// A new runner each time, so m_depth starts at 0.
void runHandler(UiServices& ui, const QString& location, const Steps& steps)
{
    HandlerRunner(ui, location)(steps);
}

} // namespace common
