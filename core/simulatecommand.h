#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

#include <optional>

// "virolo --simulate N [--seed S] [--p P] [--csv FILE]": a lab run without a
// window. main() adds the options, and once --help and --version are dealt
// with, runs the command when it was asked for.
void addSimulateOptions(QCommandLineParser &parser);
bool simulateRequested(const QCommandLineParser &parser);

// Prints the summary line and the seed on out, writes the CSV when asked, and
// returns the exit status: 0, 2 for bad input (one line on err, and no file
// written), 1 when the CSV could not be written after the run.
int runSimulateCommand(const QCommandLineParser &parser, QTextStream &out, QTextStream &err);

inline constexpr quint64 MaxSimulatedTosses = 1000000000000000000ULL;

struct SimulateRequest
{
    quint64 tosses = 0;
    std::optional<quint64> seed; // none: a fresh random one
    int percentFace = 50;
    QString csvPath; // empty: no file
};

// The request, or nullopt with a one-line reason in error.
std::optional<SimulateRequest> readSimulateRequest(const QCommandLineParser &parser, QString *error);
