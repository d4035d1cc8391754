/*
 * Reads the command line, sets up the library and runs the window on the given videos. The command
 * line is read under a short-lived QCoreApplication, which must be gone before the KxApplication
 * is made, as Qt allows one application object at a time. Skin, catalogue, mode and product line
 * are set before the window exists. Complaints go to stderr and stored items to stdout, so that
 * the two can be told apart.
 */
#include "app/catalogue.h"
#include "app/hostwindow.h"
#include "app/itemjson.h"
#include "app/skin/skin.h"
#include "foundation/kxapplication.h"
#include "framework/dialog/kxeffecteditdialog.h"
#include "framework/dialog/kxsettingpanelcreator.h"
#include "task/converttaskproductinfo.h"

#include <QCommandLineParser>

#include <iostream>

namespace {

struct Options
{
    int mode = KxHostMode::ConversionTask;
    ConvertTaskProductInfo::Line line = ConvertTaskProductInfo::Line::FileConversion;
    bool openEffects = false;
    bool open3D = false;
    QList<VideoFile> videos;
};

void complain(const QString& message)
{
    std::cerr << "kxhost: " << qPrintable(message) << '\n';
}

/// Needs no display, so that help and mistakes are reported without one. Nothing when there is no video.
std::optional<Options> readCommandLine(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QCommandLineOption mode("mode", "The host mode.", "0|1|3", "1");
    const QCommandLineOption product("product", "The product line.", "file|disc", "file");
    const QCommandLineOption effects("effects", "Open the effect dialog on the first video.");
    const QCommandLineOption threeD("3d", "Open the 3D wizard on the first video.");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Runs the effect editor on the given videos, and prints each item that it stores as a line of JSON.");
    parser.addHelpOption();
    parser.addOptions({mode, product, effects, threeD});
    parser.addPositionalArgument("files", "The videos.", "FILE...");
    // Ends the program by itself for --help and for unknown options, so the checks below see a
    // command line that could be parsed.
    parser.process(application);

    // Returns nullopt, which converts to the empty result, so a check can complain and leave in
    // one statement.
    const auto refuse = [](const QString& message) {
        complain(message);
        return std::nullopt;
    };
    // The parser shows "0|1|3" in the help text but does not enforce it. After this check toInt()
    // cannot fail.
    if (!QStringList{"0", "1", "3"}.contains(parser.value(mode)))
        return refuse("The mode must be 0, 1 or 3.");
    if (!QStringList{"file", "disc"}.contains(parser.value(product)))
        return refuse("The product must be file or disc.");
    if (parser.isSet(effects) && parser.isSet(threeD))
        return refuse("Give either --effects or --3d, not both.");
    if (parser.positionalArguments().isEmpty())
        return refuse("Name at least one video; see --help.");

    Options options;
    options.mode = parser.value(mode).toInt();
    if (parser.value(product) == "disc")
        options.line = ConvertTaskProductInfo::Line::DiscRipping;
    options.openEffects = parser.isSet(effects);
    options.open3D = parser.isSet(threeD);
    // A file that cannot be used is reported and passed over: of three names with one bad, two
    // videos remain. The result is empty when none is left.
    for (const QString& path : parser.positionalArguments()) {
        QString error;
        if (const std::optional<VideoFile> video = probeVideo(path, &error))
            options.videos << *video;
        else
            complain(path + ": " + error);
    }
    return options.videos.isEmpty() ? std::nullopt : std::optional(options);
}

void printItem(const KxmTaskItem& item)
{
    // std::endl flushes, so a program at the other end of a pipe gets the line when the item is
    // stored, not at exit.
    std::cout << itemToJson(item).constData() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = readCommandLine(argc, argv);
    if (!options)
        return EXIT_FAILURE;

    KxApplication application(argc, argv);
    applySkin();
    KxEffectEditDialog::InitEffectDataModel(hostCatalogue());
    KxSettingPanelCreator::s_appfor = options->mode;
    ConvertTaskProductInfo::instance()->setLine(options->line);

    // Declared before the window and so destroyed after it, as the window keeps a reference.
    ItemList items(options->videos);
    // Connected before a tool can open, so that the first stored item is printed too.
    QObject::connect(&items, &ItemList::itemStored, printItem);

    HostWindow window(items);
    window.show();
    // Both act on the first video, whose row the window has made current, and readCommandLine()
    // lets at most one of them be set.
    if (options->openEffects)
        window.openEffects();
    if (options->open3D)
        window.open3D();
    return KxApplication::exec();
}
