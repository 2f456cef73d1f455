/*
 * Builds a form with a drop-down for each option from the shared choice tables. Each item carries
 * its enum value as int data, and the current options are preselected. options() reads the
 * selections back, so a caller runs the dialog and reads options() after it is accepted.
 */
#include "common/ConversionOptionsDialog.h"

#include "common/KeyboardAccess.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

namespace common {

namespace {

// A drop-down of `choices` with `current` chosen, under a label whose Alt+letter focuses it.
template <typename Value>
QComboBox* addChoices(QFormLayout& form,
                      const char* name,
                      const QString& label,
                      std::span<const OptionChoice<Value>> choices,
                      Value current)
{
    // Parented to the form's widget, the dialog itself, so it is deleted along with the dialog.
    auto* box = new QComboBox(form.parentWidget());
    box->setObjectName(QLatin1String(name));
    for (const auto& choice : choices) {
        // The enum is stored as an int so that chosen() can cast it back. Captions are UTF-8
        // because some contain arrows or dashes.
        box->addItem(QString::fromUtf8(choice.caption), static_cast<int>(choice.value));
        // If current matches no choice, the box keeps the first item, which a combo box selects
        // when its first item is added.
        if (choice.value == current)
            box->setCurrentIndex(box->count() - 1);
    }
    // "&Language:" loses its mnemonic, and chopped(1) drops the trailing colon, giving "Language".
    box->setAccessibleName(captionWithoutMnemonic(label).chopped(1));
    form.addRow(label, box);
    return box;
}

template <typename Value> Value chosen(const QComboBox* box)
{
    // Depends on the int data that addChoices set on each item.
    return static_cast<Value>(box->currentData().toInt());
}

} // namespace

ConversionOptionsDialog::ConversionOptionsDialog(const ConversionOptions& current, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConversionOptions"));
    setWindowTitle(QStringLiteral("Options"));
    auto* form = new QFormLayout(this);
    m_language = addChoices(
        *form, "Language", QStringLiteral("&Language:"), languageChoices(), current.language);
    m_scripts = addChoices(*form,
                           "OtherScripts",
                           QStringLiteral("Other &scripts:"),
                           scriptsChoices(),
                           current.scripts);
    m_lineEnds = addChoices(
        *form, "LineEnds", QStringLiteral("Line &ends:"), lineEndsChoices(), current.lineEnds);
    m_eightBitText = addChoices(*form,
                                "EightBitText",
                                QStringLiteral("&8-bit text that is not UTF-8:"),
                                eightBitTextChoices(),
                                current.eightBitText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The first drop-down has focus when the dialog opens.
    m_language->setFocus();
}

// Reflects the current selections whether the dialog was accepted or not.
ConversionOptions ConversionOptionsDialog::options() const
{
    using Options = ConversionOptions;
    Options options;
    options.language = chosen<Options::Language>(m_language);
    options.scripts = chosen<Options::Scripts>(m_scripts);
    options.lineEnds = chosen<Options::LineEnds>(m_lineEnds);
    options.eightBitText = chosen<Options::EightBitText>(m_eightBitText);
    return options;
}

} // namespace common
