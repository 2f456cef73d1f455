/*
 * Gives buttons window-wide shortcut keys and routes screen readers' actions on radio buttons
 * through a real click. addButtonShortcuts wires each key sequence to the button's click() and
 * names the keys in its tool tip. installOptionButtonAccessibility registers, once per process, a
 * factory that Qt consults for accessible objects. For a QRadioButton it returns
 * OptionButtonAccessible, whose state, name, accelerator and actions are read live from the
 * button. captionWithoutMnemonic strips the & markers for tool tips and spoken names.
 */
#include "common/KeyboardAccess.h"

#include <QAccessibleWidget>
#include <QRadioButton>
#include <QShortcut>

namespace common {

namespace {

// Only a one-key sequence counts. key() ignores modifiers, so the keypad Enter with or without
// modifiers is left out of the tool tip.
bool isKeypadTwin(const QKeySequence& keys)
{
    return keys.count() == 1 && keys[0].key() == Qt::Key_Enter;
}

class OptionButtonAccessible : public QAccessibleWidget
{
public:
    explicit OptionButtonAccessible(QRadioButton* option)
        : QAccessibleWidget(option, QAccessible::RadioButton)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        // Read from the button on every query, so a change of check reaches the screen reader
        // without a stored copy.
        state.checked = option()->isChecked();
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        // An explicit accessible name wins. Otherwise the caption is given without its & markers.
        if (kind == QAccessible::Name && option()->accessibleName().isEmpty())
            return captionWithoutMnemonic(option()->text());
        if (kind == QAccessible::Accelerator)
            return QKeySequence::mnemonic(option()->text()).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button offers no toggle or press action, only the base class's actions.
        if (option()->isEnabled())
            names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        // animateClick emits the same click signals as the mouse, so the button's handlers run.
        if ((name == toggleAction() || name == pressAction()) && option()->isEnabled())
            option()->animateClick();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* optionButtonFactory(const QString& className, QObject* object)
{
    // Other classes get null, which leaves them to Qt's other factories.
    if (className == QLatin1String("QRadioButton"))
        return new OptionButtonAccessible(static_cast<QRadioButton*>(object));
    return nullptr;
}

} // namespace

QString captionWithoutMnemonic(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A trailing "&" has no next character and is kept as it is. For example, "&&x" gives
        // "&x".
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i; // "&&" shows one "&"; "&x" shows "x"
        shown += caption[i];
    }
    return shown;
}

void addButtonShortcuts(QWidget& window, QAbstractButton& button, const QList<QKeySequence>& keys)
{
    QStringList named;
    for (const QKeySequence& sequence : keys) {
        // Each shortcut is a child of the window and dies with it. A repeated call adds more
        // shortcuts and removes none.
        auto* shortcut = new QShortcut(sequence, &window);
        QObject::connect(shortcut, &QShortcut::activated, &button, &QAbstractButton::click);
        if (!isKeypadTwin(sequence))
            named << sequence.toString(QKeySequence::NativeText);
    }
    // Replaces any earlier tool tip. For example, "Start &Conversion" with Ctrl+Return and keypad
    // Enter gives "Start Conversion (Ctrl+Return)".
    button.setToolTip(QStringLiteral("%1 (%2)").arg(captionWithoutMnemonic(button.text()),
                                                    named.join(QStringLiteral(" or "))));
}

void installOptionButtonAccessibility()
{
    // A function-local static is initialized once per process, so repeated calls never install the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(optionButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace common
