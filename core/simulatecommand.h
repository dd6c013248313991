#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// "virolo --simulate N [--samples K] [--seed S] [--p P] [--csv FILE]": a lab
// run, or K samples of N tosses, without a window. main() adds the options,
// and once --help and --version are dealt with, runs the command when it was
// asked for.
void addSimulateOptions(QCommandLineParser &parser);
bool simulateRequested(const QCommandLineParser &parser);

// The options that only --simulate gives a meaning to.
QStringList simulateOnlyOptions();

// Prints the summary line on out, writes the CSV when asked, and returns the
// exit status: 0; 2 for bad input (one line on err, and no file written);
// 1 when the CSV could not be written after the run; 130 when SIGINT or
// SIGTERM stopped the run, whose summary and CSV then cover the tosses made.
// onTerminal: err is a terminal, where a progress line is shown.
int runSimulateCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err, bool onTerminal = false);

inline constexpr quint64 MaxSimulatedTosses = 1000000000000000000ULL;
inline constexpr quint64 MaxSamples = 1000000;

inline constexpr int InterruptedStatus = 130;

struct SimulateRequest
{
    quint64 tosses = 0;            // of the run, or of each sample
    std::optional<quint64> samples; // none: one run
    std::optional<quint64> seed;   // none: a fresh random one
    int percentFace = 50;
    QString csvPath; // empty: no file
};

// The request, or nullopt with a one-line reason in error.
std::optional<SimulateRequest> readSimulateRequest(const QCommandLineParser &parser, QString *error);
