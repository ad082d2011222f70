#pragma once
// The real main window on a scripted serial line, shown (offscreen) so that updates are painted.
#include "app/Zr8a.h"
#include "tests/support/ScriptedDevice.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

struct Rig {
    QTemporaryDir dir;
    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    std::unique_ptr<Tzr8f> window;

    Rig();
    // Hands pieces of bytes to the line, each read on its own as a device hands them on, and
    // runs the event loop until the data handler has taken all of them; the hand-over from the
    // component's threads is part of what is measured. Pieces that come faster than the
    // component raises data events share one.
    bool deliver(const QList<QByteArray>& pieces);
};

// Runs the chosen benchmarks inside the real application object (offscreen unless a platform is
// set), an error box printed instead of shown, each run reported to `reporter`.
void runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter);

}  // namespace bench
