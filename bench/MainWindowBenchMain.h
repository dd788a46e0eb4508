// The start of a benchmark program that builds the main window: the
// program's thread wait policy, settings in a private temporary folder, the
// GLX integration GLEW needs, shared GL contexts, the "." numeric locale,
// message boxes answered headlessly and the scene root's render resources;
// then Google Benchmark's run.
#pragma once

#include "Common/HeadlessMessageBackend.h"
#include "Common/MessageBoxBackend.h"
#include "Common/NumericLocale.h"
#include "Ingredient/Scene/Library.h"
#include "Simulation/Solver/ThreadWaits.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

// folder is set to the private temporary folder while the benchmarks run.
inline int RunMainWindowBenchmarks(int argc, char** argv, QTemporaryDir*& folder)
{
    Tandrel::ApplyThreadWaitPolicy(argv);
    QTemporaryDir privateFolder;
    folder = &privateFolder;
    qputenv("XDG_CONFIG_HOME", privateFolder.filePath(QStringLiteral("config")).toLocal8Bit());
    // GLEW loads its entry points through GLX.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    Tandrel::SetupNumericLocale();
    Tandrel::HeadlessMessageBackend messages;
    Tandrel::SetMessageBoxBackend(&messages);
    Tandrel::g_Library.InitScene();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Tandrel::g_Library.Clear();
    Tandrel::SetMessageBoxBackend(nullptr);
    folder = nullptr;
    return 0;
}
