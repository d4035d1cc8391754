/*
 * Runs measurements one after another, each in a child process of its own, and prints their
 * figures as a table or as JSON. Parent and child are the same program: main starts measureInChild
 * for each name, which calls the program again with --child, and that call ends up in measure. The
 * figures travel back through a file in a temporary folder that both sides know, and errors
 * through the exit code and the error output. All children share that folder, so a later one finds
 * the clips and caches of an earlier one.
 */
#include "app/catalogue.h"
#include "bench/measurement.h"
#include "foundation/kxapplication.h"
#include "framework/dialog/kxeffecteditdialog.h"

#include <QCommandLineParser>
#include <QDataStream>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// These two operators let QDataStream carry a whole QList of figures. They must name the same
// fields in the same order, or the parent reads wrong values.
QDataStream& operator<<(QDataStream& stream, const Figure& figure)
{
    return stream << figure.key << figure.value << figure.atMost << figure.detail;
}

QDataStream& operator>>(QDataStream& stream, Figure& figure)
{
    return stream >> figure.key >> figure.value >> figure.atMost >> figure.detail;
}

namespace {

/// With this and a measurement's name, the program is one of its own child processes.
constexpr char kChildArgument[] = "--child";
// The child finds this through scratchPath and the parent through its QTemporaryDir; both give the
// same file because the parent sets TMPDIR to that folder.
constexpr char kResultFile[] = "figures";

// The application object must outlive everything here, as the catalogue, the dialogs and the event
// loop depend on it. Exceptions end in this function, so that a failed measurement becomes a
// message and an exit code.
int measure(int argc, char** argv, const QString& name)
{
    const KxApplication application(argc, argv);
    KxEffectEditDialog::InitEffectDataModel(hostCatalogue());
    try {
        const auto& all = Measurement::all();
        const auto found = std::ranges::find_if(all, [&name](auto* known) { return known->name == name; });
        if (found == all.end())
            throw std::runtime_error("There is no such measurement");
        const QList<Figure> figures = (*found)->run();
        QFile result(scratchPath(kResultFile));
        QDataStream stream(&result);
        // The stream may be tied to the file before it is open, as the first write comes only
        // after open has succeeded.
        return result.open(QIODevice::WriteOnly) && (stream << figures).status() == QDataStream::Ok
                   ? EXIT_SUCCESS
                   : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return EXIT_FAILURE;
    }
}

/// The child sees none of the user's preferences or caches, and needs no display unless a platform is asked
/// for.
std::optional<QList<Figure>> measureInChild(const QString& name, const QTemporaryDir& scratch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable :
         {"TMPDIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        environment.insert(variable, scratch.path());
    // A platform that the caller has set is kept; otherwise Qt draws offscreen.
    environment.insert("QT_QPA_PLATFORM", environment.value("QT_QPA_PLATFORM", "offscreen"));

    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {kChildArgument, name});
    QFile result(scratch.filePath(kResultFile));
    // The wait has no time limit. The exit code is checked before the file is opened, because a
    // child that fails may leave the figures of the measurement before it in place.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !result.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%skxbench: \"%s\" failed\n", child.readAllStandardError().constData(),
                     qPrintable(name));
        return std::nullopt;
    }
    QList<Figure> figures;
    QDataStream stream(&result);
    stream >> figures;
    return figures;
}

void printTable(const QList<Figure>& figures)
{
    std::printf("%-20s %9s %8s\n", "", "measured", "at most");
    for (const Figure& figure : figures) {
        // A figure that equals its limit still passes. Values are cut to three significant digits,
        // so 1.2345 is shown as 1.23, but the comparison uses the full value.
        std::printf("%-20s %9.3g %8g  %-4s  %s\n", qPrintable(figure.key), figure.value, figure.atMost,
                    figure.value <= figure.atMost ? "" : "OVER", qPrintable(figure.detail));
    }
}

// Limits and details are left out. If a measurement is named twice, its later value replaces the
// earlier one.
void printJson(const QList<Figure>& figures)
{
    QJsonObject object;
    for (const Figure& figure : figures)
        object.insert(figure.key, figure.value);
    std::puts(QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
}

} // namespace

int main(int argc, char** argv)
{
    // This comes before the parent's QCoreApplication is made, as a process may have only one
    // application object and the child makes its own.
    if (argc == 3 && qstrcmp(argv[1], kChildArgument) == 0)
        return measure(argc, argv, argv[2]);

    const QCoreApplication application(argc, argv);
    QStringList names;
    for (const Measurement* measurement : Measurement::all())
        names << measurement->name;

    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the preview, in turn with the ffmpeg command, on clips of its "
                                     "own. Ratios are our time over the other's.");
    parser.addHelpOption();
    const QCommandLineOption json("json", "Print one JSON object in place of the table.");
    parser.addOption(json);
    parser.addPositionalArgument("measurements", "Only these, of: " + names.join(", "), "[NAME...]");
    parser.process(application);
    // Names are not checked here; an unknown one makes its child fail.
    if (!parser.positionalArguments().isEmpty())
        names = parser.positionalArguments();

    const QTemporaryDir scratch;
    QList<Figure> figures;
    for (const QString& name : std::as_const(names)) {
        const std::optional<QList<Figure>> measured = measureInChild(name, scratch);
        // The first failure ends the run, and figures gathered until then are not printed.
        if (!measured)
            return EXIT_FAILURE;
        figures += *measured;
    }
    parser.isSet(json) ? printJson(figures) : printTable(figures);
    return EXIT_SUCCESS;
}
