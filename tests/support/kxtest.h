#pragma once

#include <QTest>
#include <QWidget>

#include <functional>

/// The base of every test class. Each test starts with empty preferences and an empty log, kxhost's
/// catalogue, host mode 1 and the file-conversion line, and fails on any Qt warning it did not expect.
class KxTest : public QObject
{
    Q_OBJECT

public:
    /// Runs the tests, by default without a display, with the user's folders moved into a temporary one.
    /// Without one of the programs that they need beside this one, none runs. A modal dialog that
    /// nobody stands by to answer fails the test (see StandingBy in expectedboxes.h).
    static int run(int argc, char** argv, const std::function<std::unique_ptr<KxTest>()>& create,
                   const QStringList& programs = {}, const char* platform = "offscreen");

protected slots:
    /// A test class with an init() of its own calls this one first.
    void init();
};

/// After the class, the names of the programs that the tests run, such as "kxminfo".
#define KX_TEST_MAIN(TestClass, ...)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return KxTest::run(argc, argv, [] { return std::make_unique<TestClass>(); }, {__VA_ARGS__});         \
    }

/// The descendant of that name. Ends the program when there is none, as the test could only crash.
template <typename T = QWidget>
T* child(const QObject& parent, const QString& name = {})
{
    T* found = parent.findChild<T*>(name);
    if (!found)
        qFatal("No %s named \"%s\"", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

/// Shows the window and waits until its controls can take the keyboard focus.
void showActive(QWidget& window);

/// A clip that kx_add_clip made.
QString clipPath(const QString& name);

/// What the library has logged during this test.
QString logText();
