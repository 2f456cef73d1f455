#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace common {

class UiServices;

// One numbered statement of a command handler, or a block "if" (made with ifThen).
// Step numbers appear in users' error reports and in support mail about them: never renumber them.
// An irregular number keeps the line the statement had in the original handler, with a comment
// at its place saying so.
struct Step
{
    Step(int line, std::function<void()> action);

    int line;
    std::function<void()> action;
    std::function<bool()> test;
    std::vector<Step> thenSteps;
    std::vector<Step> elseSteps;
};

using Steps = std::vector<Step>;

// A block "if" whose guarded statements stand on lines of their own: when the test itself fails,
// the failure is reported and the then-block runs (the test counts as passed).
Step ifThen(int line, std::function<bool()> test, Steps thenSteps, Steps elseSteps = {});

// Ends the running handler at once, without a report ("Exit Sub"). Call it from inside a step.
[[noreturn]] void exitHandler();

// "Quillstrip_Tool2021/08/31.Form1.PushButton2_Click"; the folder scan passes "Brenmoor".
QString handlerLocation(const QString& module,
                        const QString& procedure,
                        const QString& project = QStringLiteral("Quillstrip_Tool"));

// The text of the "Application Error" report.
QString errorReportText(const QString& description, const QString& location, int line);

// Runs a handler's numbered steps. A step that raises (common::AppError or any std::exception)
// is reported in the "Application Error" message box with its line, and the next step runs.
//
//     runHandler(ui, handlerLocation("Form1", "PushButton4_Click"), {
//         {100, [&] { fileName = ...; }},
//         {106, [&] { if (fileName.isEmpty()) exitHandler(); }},
//         {108, [&] { ui.setPointer(this, Pointer::Busy); }},
//     });
//
// A runner can also run a block of steps inside a step, for the body of a loop.
class HandlerRunner
{
public:
    HandlerRunner(UiServices& ui, QString location);

    // Runs the steps; returns normally also after exitHandler().
    void operator()(const Steps& steps) const;

    const QString& location() const { return m_location; }

private:
    void runSteps(const Steps& steps) const;
    void report(int line) const;

    UiServices& m_ui;
    QString m_location;
    mutable int m_depth = 0;
};

void runHandler(UiServices& ui, const QString& location, const Steps& steps);

} // namespace common
