/*
 * Qt Test suite for ConversionOptionsDialog, which shows one drop-down per option, each found by
 * its object name. It checks that the dialog opens on the options passed in, that each drop-down
 * writes only its own field of options(), and that keyboard and screen-reader users can reach
 * every drop-down.
 */
#include "common/ConversionOptionsDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using common::ConversionOptions;
using common::ConversionOptionsDialog;
using Options = ConversionOptions;

namespace {

// Object names of the four drop-downs, used to find them and to check each has an accessible name.
const char* const BoxNames[] = {"Language", "OtherScripts", "LineEnds", "EightBitText"};

// Returns null when no child of that type has the name.
QComboBox* box(const QDialog& dialog, const char* name)
{
    return dialog.findChild<QComboBox*>(QLatin1String(name));
}

} // namespace

class ConversionOptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:

    // The box sizes must match languageChoices and eightBitTextChoices, so adding a choice there
    // changes the dialog.
    void showsTheCurrentOptionsInWords()
    {
        const Options current{Options::Language::German,
                              Options::Scripts::Latin,
                              Options::LineEnds::Keep,
                              Options::EightBitText::Koi8R};
        const ConversionOptionsDialog dialog(current);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
        QCOMPARE(box(dialog, "Language")->currentText(), QStringLiteral("German (ä → ae)"));
        QCOMPARE(box(dialog, "OtherScripts")->currentText(),
                 QStringLiteral("Write in Latin letters"));
        QCOMPARE(box(dialog, "LineEnds")->currentText(), QStringLiteral("As in the original"));
        QCOMPARE(box(dialog, "EightBitText")->currentText(), QStringLiteral("Russian (KOI8-R)"));
        QCOMPARE(dialog.options(), current);
        QCOMPARE(box(dialog, "Language")->count(), qsizetype(common::languageChoices().size()));
        QCOMPARE(box(dialog, "EightBitText")->count(),
                 qsizetype(common::eightBitTextChoices().size()));
    }

    // Each drop-down sets its own option and no other.
    void eachDropDownChangesItsOption()
    {
        ConversionOptionsDialog dialog{Options()};
        // Index 6 of the language list gives Dutch. The other fields keep their defaults, so the
        // whole value equals one with only the language set.
        box(dialog, "Language")->setCurrentIndex(6);
        QCOMPARE(dialog.options(), Options{Options::Language::Dutch});
        box(dialog, "OtherScripts")->setCurrentIndex(2);
        QCOMPARE(dialog.options().scripts, Options::Scripts::Keep);
        box(dialog, "LineEnds")->setCurrentIndex(1);
        QCOMPARE(dialog.options().lineEnds, Options::LineEnds::Lf);
        box(dialog, "EightBitText")->setCurrentIndex(5);
        // Setting the last box leaves the three fields set before it untouched.
        QCOMPARE(dialog.options(),
                 (Options{Options::Language::Dutch,
                          Options::Scripts::Keep,
                          Options::LineEnds::Lf,
                          Options::EightBitText::Iso8859_2}));
    }

    // Without a mouse: the language has the focus, each label's Alt+letter reaches its drop-down,
    // Return accepts. Screen readers hear each drop-down's name.
    void keyboardReachesEveryOption()
    {
        ConversionOptionsDialog dialog{Options()};
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), box(dialog, "Language"));
        // Each pair is an Alt shortcut and the drop-down it must focus. Language comes last so
        // that the key presses below act on it.
        const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_S, "OtherScripts"},
                                                        {Qt::Key_E, "LineEnds"},
                                                        {Qt::Key_8, "EightBitText"},
                                                        {Qt::Key_L, "Language"}};
        for (const auto& [key, name] : keys) {
            QTest::keyClick(&dialog, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), box(dialog, name));
        }
        // Down moves the language one entry from the default, which gives German, and Return
        // accepts the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.options(), Options{Options::Language::German});
        for (const char* name : BoxNames)
            QVERIFY2(!box(dialog, name)->accessibleName().isEmpty(), name);
    }
};

// Creates the application the widgets need. The moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QTEST_MAIN(ConversionOptionsDialogTest)
#include "ConversionOptionsDialogTest.moc"
