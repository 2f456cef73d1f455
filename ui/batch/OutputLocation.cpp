/*
 * Keeps the batch window's save option and output folder in step with settings. A click on either
 * option stores both options' states and enables Frame3 only when Option1 is selected; each edit
 * of Text1 stores its text; the "..." picker starts at the last picked folder and writes the
 * chosen one into Text1. Start-up sets the options through setOption1 and setOption2, and the run
 * reads the choice back through the three getters.
 */
#include "ui/batch/OutputLocation.h"

#include "common/HandlerRunner.h"
#include "common/PathHelpers.h"
#include "common/SettingsKeys.h"
#include "common/UiServices.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

namespace batchwin {

using common::settings::LastFolderDot;
using common::settings::Option1;
using common::settings::Option2;
using common::settings::Text1;

OutputLocation::OutputLocation(common::UiServices& ui,
                               common::SettingsStore& settings,
                               Controls controls)
    : m_ui(ui)
    , m_settings(settings)
    , m_controls(controls)
{}

void OutputLocation::optionClicked(const QString& handlerName)
{
    // Each state is stored as text, by common::booleanToText.
    const auto storeState = [this](const common::SettingKey& key, const QRadioButton& option) {
        writeSetting(m_settings, key, common::booleanToText(option.isChecked()));
    };
    common::runHandler(m_ui,
                       common::handlerLocation("Form2", handlerName),
                       {
                           {100, [&] { storeState(Option1, m_controls.option1); }},
                           {102, [&] { storeState(Option2, m_controls.option2); }},
                           {104, [&] { enableFolderExactlyWithOption1(); }},
                       });
}

void OutputLocation::folderTextChanged()
{
    // Every keystroke stores the whole text, not only the final folder.
    common::runHandler(m_ui,
                       common::handlerLocation("Form2", "Text1_Change"),
                       {{100, [&] { writeSetting(m_settings, Text1, m_controls.text1.text()); }}});
}

void OutputLocation::pickFolder()
{
    QString folder;
    common::runHandler(
        m_ui,
        common::handlerLocation("Form2", "PushButton9_Click"),
        {
            {100, [&] { folder = readSetting(m_settings, LastFolderDot); }},
            {102,
             [&] {
                 folder = m_ui.pickFolder(
                     &m_controls.window, QStringLiteral("Please select folder:"), folder);
             }},
            {104,
             [&] {
                 // An empty answer ends the handler: neither the setting nor Text1 changes.
                 if (folder.isEmpty())
                     common::exitHandler();
             }},
            {106, [&] { writeSetting(m_settings, LastFolderDot, folder); }},
            {108,
             [&] {
                 const QChar separator = common::nativeSeparator();
                 // A separator is appended only when missing: "C:\Out" becomes "C:\Out\", and
                 // "C:\Out\" stays as it is.
                 m_controls.text1.setText(folder.endsWith(separator) ? folder : folder + separator);
             }},
        });
}

namespace {

// An exclusive pair refuses to deselect its selected button, so exclusivity is lifted meanwhile.
void setSelected(QRadioButton& option, QRadioButton& other, bool selected)
{
    option.setAutoExclusive(false);
    other.setAutoExclusive(false);
    option.setChecked(selected);
    // Deselecting leaves the other button untouched, so both can end up cleared.
    if (selected)
        other.setChecked(false);
    option.setAutoExclusive(true);
    other.setAutoExclusive(true);
}

} // namespace

void OutputLocation::setOption1(bool selected)
{
    setSelected(m_controls.option1, m_controls.option2, selected);
}

void OutputLocation::setOption2(bool selected)
{
    setSelected(m_controls.option2, m_controls.option1, selected);
}

void OutputLocation::enableFolderExactlyWithOption1()
{
    // Frame3's children, Text1 and "...", follow the frame's enabled state.
    m_controls.frame3.setEnabled(m_controls.option1.isChecked());
}

bool OutputLocation::toChosenFolder() const
{
    return m_controls.option1.isChecked();
}

bool OutputLocation::toOriginalFolder() const
{
    return m_controls.option2.isChecked();
}

QString OutputLocation::folderText() const
{
    return m_controls.text1.text();
}

} // namespace batchwin
