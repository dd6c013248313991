#include "core/commandline.h"

#include "core/historycommand.h"
#include "core/simulatecommand.h"
#include "engine/numbertext.h"
#include "product.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cerrno>
#include <unistd.h>

namespace {

QString versionLine()
{
    return QStringLiteral("%1 %2.%3.%4\n")
        .arg(QLatin1String(Product::Title))
        .arg(Product::VersionMajor)
        .arg(Product::VersionMinor)
        .arg(Product::VersionRevision);
}

const QString ClassroomOption = QStringLiteral("classroom");
const QString PortOption = QStringLiteral("port");
const QString MaxPupilsOption = QStringLiteral("max-pupils");

// The classroom's options as given, before they are checked.
struct ClassroomWords
{
    bool classroom = false;
    std::optional<QString> port;
    std::optional<QString> maxPupils;

    bool any() const { return classroom || port || maxPupils; }
};

// The launch, or nullopt with error saying what is wrong.
std::optional<ClassroomLaunch> classroomLaunchFrom(const ClassroomWords &words, QString &error)
{
    if (!words.classroom) {
        error = QStringLiteral("--port and --max-pupils go with --classroom");
        return std::nullopt;
    }
    ClassroomLaunch launch;
    if (words.port) {
        const auto port = wholeNumberFromText(*words.port);
        if (!port || *port > 65535) {
            error = QStringLiteral("--port takes a number from 0 to 65535, not \"%1\"").arg(*words.port);
            return std::nullopt;
        }
        launch.port = quint16(*port);
    }
    if (words.maxPupils) {
        const auto most = wholeNumberFromText(*words.maxPupils);
        if (!most || *most < 1 || *most > quint64(MostPupils)) {
            error = QStringLiteral("--max-pupils takes a number from 1 to %1, not \"%2\"")
                        .arg(MostPupils)
                        .arg(*words.maxPupils);
            return std::nullopt;
        }
        launch.maxPupils = int(*most);
    }
    return launch;
}

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Pile or Face: guess, toss the coin, and watch the law of large numbers at work.\n"
                       "Without options, the game opens its window."));
    parser.addHelpOption();
    parser.addVersionOption();
    addSimulateOptions(parser);
    addHistoryOption(parser);
    parser.addOption({ClassroomOption, QStringLiteral("Opens the game with its classroom: pupils join from a browser.")});
    parser.addOption({PortOption,
                      QStringLiteral("The classroom's port (default %1; 0 takes a free one).").arg(DefaultClassPort),
                      QStringLiteral("P")});
    parser.addOption({MaxPupilsOption,
                      QStringLiteral("The most pupils the classroom takes (1 to %1, default %2).")
                          .arg(MostPupils)
                          .arg(DefaultMaxPupils),
                      QStringLiteral("M")});
}

bool asksForHelp(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// All of text, flushed; false with the reason when it could not be written
// (a full disk behind stdout).
bool writeAll(std::FILE *stream, const QString &text, QString *reason)
{
    const QByteArray bytes = text.toLocal8Bit();
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0 && !std::ferror(stream))
        return true;
    *reason = errno != 0 ? qt_error_string(errno) : QStringLiteral("write error");
    return false;
}

// What makes an option do nothing, said in one line; empty when every
// option given has its use.
QString uselessOptions(const QCommandLineParser &parser)
{
    for (const QString &name : parser.optionNames()) {
        if (parser.values(name).size() > 1)
            return QStringLiteral("--%1 is given more than once").arg(name);
    }
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
    if (simulateRequested(parser) && historyRequested(parser))
        return QStringLiteral("--simulate and --history do not go together");
    if (!simulateRequested(parser)) {
        for (const QString &name : simulateOnlyOptions()) {
            if (parser.isSet(name))
                return QStringLiteral("--%1 does nothing without --simulate").arg(name);
        }
    }
    return {};
}

// The arguments as the game takes them: Qt's own options and the
// classroom's. onlyGameOptions is false at the first other argument.
struct ArgumentScan
{
    bool onlyGameOptions = true;
    ClassroomWords classroom;
};

ArgumentScan scanArguments(const QStringList &arguments)
{
    // The options that Qt's application object takes for itself.
    static const QStringList qtOptionsWithValue = {
        QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("icon"), QStringLiteral("qwindowtitle"),
        QStringLiteral("title"), QStringLiteral("display"), QStringLiteral("style"),
        QStringLiteral("stylesheet"), QStringLiteral("session"), QStringLiteral("name"),
        QStringLiteral("qmljsdebugger")};
    static const QStringList qtFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                        QStringLiteral("nograb"), QStringLiteral("dograb"),
                                        QStringLiteral("sync")};
    ArgumentScan scan;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        if (name.startsWith(QStringLiteral("--")))
            name.remove(0, 2);
        else if (name.startsWith(u'-'))
            name.remove(0, 1);
        else
            return {false, {}}; // the game takes no argument: say so
        const QString key = name.section(u'=', 0, 0);
        const bool valueGiven = name.contains(u'=');
        if (key == ClassroomOption && !valueGiven) {
            scan.classroom.classroom = true;
        } else if (key == PortOption || key == MaxPupilsOption) {
            if (!valueGiven && i + 1 >= arguments.size())
                return {false, {}};
            const QString value = valueGiven ? name.section(u'=', 1) : arguments[++i];
            (key == PortOption ? scan.classroom.port : scan.classroom.maxPupils) = value;
        } else if (qtOptionsWithValue.contains(name)) {
            ++i;
        } else if (!qtFlags.contains(name) && !name.startsWith(u"qmljsdebugger=")) {
            return {false, {}};
        }
    }
    return scan;
}

} // namespace

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandMode commandModeOf(const QStringList &arguments)
{
    const ArgumentScan scan = scanArguments(arguments);
    QString error;
    if (!scan.onlyGameOptions || (scan.classroom.any() && !classroomLaunchFrom(scan.classroom, error)))
        return CommandMode::CommandLine;
    return CommandMode::Game;
}

std::optional<ClassroomLaunch> classroomLaunchOf(const QStringList &arguments)
{
    const ArgumentScan scan = scanArguments(arguments);
    QString error;
    if (!scan.onlyGameOptions || !scan.classroom.any())
        return std::nullopt;
    return classroomLaunchFrom(scan.classroom, error);
}

int runCommandLine(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    QCommandLineParser parser;
    describeOptions(parser);
    const QString program = QStringLiteral("virolo");
    if (!parser.parse(arguments)) {
        print(err, program + QStringLiteral(": ") + parser.errorText()
                       + QStringLiteral(" (see virolo --help)\n"));
        return 2;
    }
    if (asksForHelp(parser)) {
        print(out, parser.helpText());
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(out, versionLine());
        return 0;
    }
    const ClassroomWords classroom{parser.isSet(ClassroomOption),
                                   parser.isSet(PortOption) ? std::optional(parser.value(PortOption)) : std::nullopt,
                                   parser.isSet(MaxPupilsOption) ? std::optional(parser.value(MaxPupilsOption))
                                                                 : std::nullopt};
    QString classroomError;
    if (classroom.any() && !classroomLaunchFrom(classroom, classroomError)) {
        print(err, program + QStringLiteral(": ") + classroomError + QStringLiteral(" (see virolo --help)\n"));
        return 2;
    }
    if (const QString useless = uselessOptions(parser); !useless.isEmpty()) {
        print(err, program + QStringLiteral(": ") + useless + QStringLiteral(" (see virolo --help)\n"));
        return 2;
    }
    if (!simulateRequested(parser) && !historyRequested(parser))
        return 0;

    // What goes to stdout is written once the command is done, so that a
    // failure to write it is seen and told; stderr says things as they come.
    QString output;
    QTextStream outText(&output);
    QTextStream errText(err);
    const int status = simulateRequested(parser)
        ? runSimulateCommand(parser, outText, errText, ::isatty(::fileno(err)) == 1)
        : runHistoryCommand(parser, outText, errText);
    outText.flush();
    QString reason;
    if (!writeAll(out, output, &reason)) {
        errText << program << ": could not write the output: " << reason << Qt::endl;
        return 1;
    }
    return status;
}
